/*
 * Checks that ShowErrorAndEnd shows one box with a fixed text, icon, buttons and title, and then
 * records one program end. The first test runs it under a scripted prompter, which records the box
 * instead of showing it. The second lets the real QMessageBox appear, then reads and closes it
 * from a zero-delay timer that fires inside the box's modal loop.
 */
#include "ui/ErrorBox.h"

#include "ui/ScriptedPrompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <stdexcept>

/** The standard error box of the screens and the end of the program after it. */
class ErrorBoxTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheStandardTextAndEndsTheProgram()
    {
        ui::ScopedScriptedPrompter prompter;
        ui::ScopedRecordedProgramEnd end;
        ui::ShowErrorAndEnd(std::runtime_error("Division by zero"), "frmMain", "Form_Load", 12);

        QCOMPARE(prompter->shown().size(), size_t(1));
        const ui::ShownBox& box = prompter->shown()[0];
        // The text is the message, a newline, then "in prjInventoryRequest.<form>.<procedure> at
        // line <n>", built from the last three arguments.
        QCOMPARE(box.text, QStringLiteral("Division by zero\nin prjInventoryRequest.frmMain.Form_Load at line 12"));
        QCOMPARE(box.icon, ui::Icon::Exclamation);
        QCOMPARE(box.buttons, ui::Buttons::Ok);
        QCOMPARE(box.title, QStringLiteral("Application Error"));
        QCOMPARE(end.count(), 1);
    }

    void theRealBoxShowsTheTextWithExclamationAndOk()
    {
        ui::ScopedRecordedProgramEnd end;
        QString shownText;
        QString shownTitle;
        QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
        // The timer fires only once ShowErrorAndEnd has entered the box's modal loop, so the
        // active modal widget is the box. Clicking Ok ends that loop, which lets the call below
        // return.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            shownText = box->text();
            shownTitle = box->windowTitle();
            shownIcon = box->icon();
            QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
            box->button(QMessageBox::Ok)->click();
        });
        // A QString message is passed here, where the first test passed an exception, and both
        // give the same text layout.
        ui::ShowErrorAndEnd(QStringLiteral("Timeout expired"), "frmItemLookup", "cmdSearch_Click", 3);
        QCOMPARE(shownText,
            QStringLiteral("Timeout expired\nin prjInventoryRequest.frmItemLookup.cmdSearch_Click at line 3"));
        QCOMPARE(shownTitle, QStringLiteral("Application Error"));
        // Icon::Exclamation, asked for in the first test, appears on the real box as
        // QMessageBox::Warning.
        QCOMPARE(shownIcon, QMessageBox::Warning);
        QCOMPARE(end.count(), 1);
    }
};

QTEST_MAIN(ErrorBoxTest)
#include "ErrorBoxTest.moc"
