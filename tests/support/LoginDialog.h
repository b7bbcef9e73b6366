#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QtTest>

namespace testing_support {

/** Types an account into the login dialog's fields, as the user would before pressing a button. */
inline void fillLogin(QDialog& dialog, const QString& server, const QString& user, const QString& password)
{
    dialog.findChild<QLineEdit*>("txtServer")->setText(server);
    dialog.findChild<QLineEdit*>("txtEmployeeCode")->setText(user);
    dialog.findChild<QLineEdit*>("txtPassword")->setText(password);
}

/** Clicks the dialog's push button with this object name. */
inline void press(QDialog& dialog, const char* button)
{
    QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
}

} // namespace testing_support
