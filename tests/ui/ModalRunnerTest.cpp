#include "ui/ModalRunner.h"
#include "ui/Prompter.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>
#include <functional>

/** The real modal loops of dialogs, message boxes and input boxes, as the program runs them without a test's script. */
class ModalRunnerTest : public QObject {
    Q_OBJECT

private slots:
    // Without a window manager nothing activated the window again: its box took the typing without having the focus,
    // so Enter could not move on from it.
    void theWindowUnderAClosedDialogHasTheKeyboardAgain_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::newRow("a dialog") << "dialog";
        QTest::newRow("a message box") << "message";
        QTest::newRow("an input box") << "input";
    }

    void theWindowUnderAClosedDialogHasTheKeyboardAgain()
    {
        QFETCH(QString, shown);
        QWidget window;
        auto* box = new QLineEdit(&window);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), box);

        // The user closes what is shown once it is shown.
        QTimer closer;
        closer.setInterval(0);
        connect(&closer, &QTimer::timeout, this, [&closer] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible()) {
                    closer.stop();
                    dialog->done(QDialog::Accepted);
                }
        });
        closer.start();
        if (shown == u"dialog") {
            QDialog dialog; // as the screens make theirs
            ui::ExecModalRunner().run(dialog);
        } else if (shown == u"message") {
            ui::WidgetPrompter().message("Saved.", ui::Icon::Information, ui::Buttons::Ok, "Inventory Request");
        } else {
            QCOMPARE(ui::WidgetPrompter().input("Reason", "Delete", "EXPIRED"), std::optional<QString>("EXPIRED"));
        }
        QTRY_COMPARE(QApplication::activeWindow(), &window);
        QCOMPARE(QApplication::focusWidget(), box);
    }
};

QTEST_MAIN(ModalRunnerTest)
#include "ModalRunnerTest.moc"
