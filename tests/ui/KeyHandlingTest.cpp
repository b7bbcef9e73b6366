/*
 * Checks FormKeyFilter's keyboard rules on a small form of two line edits and a button. Typed
 * letters become capitals and apostrophes are dropped. Enter reaches the focused edit first and
 * then moves the focus on, while Enter on a push button clicks it and leaves the focus there. A
 * dialog owned by the form keeps its ordinary typing. Each test builds its own Form, and focus()
 * waits for the window to be active before placing the focus.
 */
#include "ui/KeyHandling.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

/** The form's keyboard conventions: capitals, no apostrophes, Enter to the next control or onto the button. */
class KeyHandlingTest : public QObject {
    Q_OBJECT

private:
    // The controls are children of window, so destroying window deletes them. Members initialise
    // in declaration order, so window exists before the controls are created with it as parent.
    struct Form {
        QWidget window;
        QLineEdit* first = new QLineEdit(&window);
        QLineEdit* second = new QLineEdit(&window);
        QPushButton* button = new QPushButton("&SAVE", &window);

        Form()
        {
            auto* layout = new QVBoxLayout(&window);
            layout->addWidget(first);
            layout->addWidget(second);
            layout->addWidget(button);
            // The filter is built on the window after the controls are laid out, and the test
            // keeps no pointer to it.
            new ui::FormKeyFilter(window);
            window.show();
            QApplication::setActiveWindow(&window);
        }
    };

    static void focus(Form& form, QWidget* control)
    {
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        control->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), control);
    }

private slots:
    void typedLettersComeInCapitalsWithoutApostrophes()
    {
        Form form;
        focus(form, form.first);
        // "abc'd 1x" becomes "ABCD 1X": the apostrophe is dropped, letters are raised, and the
        // space and digit pass unchanged.
        QTest::keyClicks(form.first, "abc'd 1x");
        QCOMPARE(form.first->text(), QStringLiteral("ABCD 1X"));
    }

    void enterMovesToTheNextControlAfterTheControlSawIt()
    {
        Form form;
        focus(form, form.first);
        QSignalSpy returns(form.first, &QLineEdit::returnPressed);
        QTest::keyClick(form.first, Qt::Key_Return);
        // One returnPressed shows the edit handled Enter before the focus left it. QTRY then
        // allows the focus move to arrive later.
        QCOMPARE(returns.count(), 1);
        QTRY_COMPARE(QApplication::focusWidget(), form.second);
    }

    void enterOnACommandButtonPressesIt()
    {
        Form form;
        focus(form, form.button);
        QSignalSpy clicks(form.button, &QPushButton::clicked);
        QTest::keyClick(form.button, Qt::Key_Return);
        // A letter key on the button must not click it, so the count stays at one. processEvents
        // lets any click that was posted rather than sent arrive before counting.
        QTest::keyClick(form.button, Qt::Key_A);
        QCoreApplication::processEvents();
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(QApplication::focusWidget(), form.button);
    }

    void otherWindowsKeepTheirKeys()
    {
        Form form;
        // The dialog is its own top-level window, so the filter on form.window does not reach its
        // keys and "o'k" stays as typed.
        QDialog dialog(&form.window);
        auto* edit = new QLineEdit(&dialog);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        edit->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        QTest::keyClicks(edit, "o'k");
        QCOMPARE(edit->text(), QStringLiteral("o'k"));
    }
};

QTEST_MAIN(KeyHandlingTest)
#include "KeyHandlingTest.moc"
