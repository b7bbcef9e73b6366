#pragma once

#include "LoginDialog.h"
#include "ReportsFolder.h"
#include "StatementLog.h"
#include "app/AppState.h"
#include "app/ProgramOptions.h"
#include "app/SettingsStore.h"
#include "db/SupportLog.h"
#include "printing/ReportRunner.h"
#include "request/frmMain.h"
#include "startup/Main.h"
#include "ui/ErrorBox.h"
#include "ui/ModalRunner.h"
#include "ui/ScriptedPrompter.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <stdexcept>

namespace requesttest {

/** The whole program as Main starts it, for a test: the settings in a temporary file and the user's state folder
 *  (its log) beside it, the report templates of the source tree, the prompter and the modal runner scripted, the
 *  program's end and its statements recorded. start()
 * answers the login dialog with the account and gives the loaded and shown frmMain. Queue answers on prompter() before
 * start() for boxes shown while it loads. */
class RunningProgram {
public:
    RunningProgram()
    {
        app::useSettingsFile(m_settings.filePath(QStringLiteral("settings.ini")));
        qputenv("XDG_STATE_HOME", m_settings.path().toUtf8());
        printing::setReportFolder(QString::fromUtf8(testing_support::reportsFolder()));
        app::resetState();
    }

    ~RunningProgram()
    {
        m_started.window.reset();
        db::closeSupportLog();
        qputenv("XDG_STATE_HOME", m_previousState);
        app::resetState();
        printing::setReportFolder({});
        app::useSettingsFile({});
    }

    frmMain& start(const QString& server, const QString& user, const QString& password)
    {
        launch([=](QDialog& login) {
            testing_support::fillLogin(login, server, user, password);
            login.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        auto* form = qobject_cast<frmMain*>(m_started.window.get());
        if (!form)
            throw std::runtime_error("The program did not open its main screen.");
        return *form;
    }

    /** Starts the program with this command line and this action on the login dialog (none for a user given on
     *  the command line); what start-up left, with or without a screen. */
    const modInventory::StartedProgram& launch(
        const std::function<void(QDialog&)>& onLogin, const app::ProgramOptions& options = {})
    {
        if (onLogin)
            m_runner->queue(onLogin);
        m_started = modInventory::StartProgram(options, &request::LoadMainScreen);
        return m_started;
    }

    frmMain& form() const { return *qobject_cast<frmMain*>(m_started.window.get()); }

    /** The control of the main screen with this object name. */
    template <typename Control>
    Control& find(const QString& name) const
    {
        auto* found = form().findChild<Control*>(name);
        if (!found)
            throw std::runtime_error("frmMain has no " + name.toStdString());
        return *found;
    }

    /** What the program has written to its log. */
    QString log() const
    {
        QFile file(m_settings.filePath(QStringLiteral("inventory-request/inventory-request.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    ui::ScriptedPrompter& prompter() { return *m_prompter; }
    ui::ScriptedModalRunner& runner() { return *m_runner.operator->(); }
    /** How many times the program would have ended. */
    int ends() const { return m_end.count(); }

private:
    testing_support::StatementLog m_statements;
    QTemporaryDir m_settings;
    QByteArray m_previousState = qgetenv("XDG_STATE_HOME");
    ui::ScopedScriptedPrompter m_prompter;
    ui::ScopedScriptedModalRunner m_runner;
    ui::ScopedRecordedProgramEnd m_end;
    modInventory::StartedProgram m_started;
};

} // namespace requesttest
