/*
 * Starts the main request screen the way the program does and checks what it shows and how it
 * reacts: per site code and switch, per user rights row, to typed keys, to location and department
 * choices, to tab changes, to leaving, and to a failing handler. Each test seeds a fresh
 * FixtureServer with locations, and optionally a site, switches or rows, then starts
 * RunningProgram against the server's folder as user 1001. Widgets are looked up by object name.
 * The prompter records every box shown and hands out queued answers, so tests assert on box texts,
 * icons and buttons instead of real dialogs. program.ends() counts how often the program ended,
 * and each _data slot's columns are read back by QFETCH in the matching test.
 */
#include "request/MainScreen.h"

#include "FixtureServer.h"
#include "RunningProgram.h"
#include "Wards.h"
#include "app/SettingsStore.h"
#include "request/LocationHandlers.h"
#include "request/Verification.h"
#include "ui/DataCombo.h"
#include "ui/FlexGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

using requesttest::RunningProgram;
using testing_support::FixtureServer;

namespace {

// The wards and a dispensing area, the main pharmacy (21).
void hospital(FixtureServer& server)
{
    // Only location 21 is added here; the ids used below for CENTRAL WAREHOUSE (20), WARD A (30)
    // and 31 come from the wards setup.
    requesttest::wards(server);
    server.location("21", "MAIN PHARMACY", false, true);
}

// PIX narrows the source list by the requesting unit: the outpatient pharmacy and the ICU show each rule.
void pixHospital(FixtureServer& server)
{
    hospital(server);
    // The site is set before the extra locations are added; 140 keeps the default flags, and the
    // tests below never list the ICU as a source.
    server.site("PIX");
    server.location("94", "OUTPATIENT PHARMACY", false, true);
    server.location("140", "ICU");
}

// "name:visible=true", "name:text=...", "grid:Rows=N", "frmMain:windowTitle=...", "mnuReports:menu=false": what a site
// shows.
void checkExpectation(RunningProgram& program, const QString& expectation)
{
    // Splits "name:key=value" at the first ':' and the first '=' after it; for
    // "Label1(13):text=For :" this gives name "Label1(13)", key "text" and value "For :", so a ':'
    // or '=' inside the value stays whole.
    const QString name = expectation.section(u':', 0, 0);
    const QString key = expectation.section(u':', 1).section(u'=', 0, 0);
    const QString value = expectation.section(u'=', 1);
    frmMain& form = program.form();
    QString actual;
    // The form's own properties are read directly rather than through a lookup by name, as in
    // "frmMain:windowTitle=...".
    if (name == u"frmMain")
        actual = form.property(qPrintable(key)).toString();
    else if (key == u"menu")
        actual = program.find<QMenu>(name).menuAction()->isVisible() ? "true" : "false";
    else if (key == u"visible") // as the screen set it; the page of the other tab hides everything on it
        actual = program.find<QWidget>(name).isHidden() ? "false" : "true";
    else if (key == u"Rows")
        actual = QString::number(program.find<ui::FlexGrid>(name).Rows());
    else if (key == u"enabled")
        actual = program.find<QWidget>(name).isEnabled() ? "true" : "false";
    else
        actual = program.find<QObject>(name).property(qPrintable(key)).toString();
    // On failure the message shows the expectation followed by the value actually found.
    QVERIFY2(actual == value, qPrintable(expectation + " but is " + actual));
}

// Siblings laid out side by side, each inside its parent; cmdVerify lies over cmdVerified by design.
void checkNoOverlap(const QWidget& parent)
{
    // Collects the visible direct children, skipping separate windows, cmdVerified and Qt's
    // internal "qt_" children; isVisible is false under a hidden tab page, so only the current tab
    // is checked.
    QList<const QWidget*> shown;
    for (const QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible() && !child->isWindow() && child->objectName() != u"cmdVerified"
            && !child->objectName().startsWith(u"qt_"))
            shown << child;
    for (int i = 0; i < shown.size(); ++i) {
        // Child geometry is in the parent's coordinates, the same frame as parent.rect(), which
        // starts at 0,0.
        QVERIFY2(parent.rect().contains(shown[i]->geometry()), qPrintable(shown[i]->objectName() + " is cut off"));
        for (int j = i + 1; j < shown.size(); ++j)
            QVERIFY2(!shown[i]->geometry().intersects(shown[j]->geometry()),
                qPrintable(shown[i]->objectName() + " overlaps " + shown[j]->objectName()));
        // Recurses into each shown child, so every nested layout level is checked the same way.
        checkNoOverlap(*shown[i]);
    }
}

} // namespace

/** The main screen started as the program starts it: what each site and switch changes, the user's rights, the
 *  keyboard, the location choices, leaving, and an error in a handler. */
class MainScreenTest : public QObject {
    Q_OBJECT

private slots:
    void formLoadAdjustsTheScreenToTheSite_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QList<int>>("switches");
        QTest::addColumn<QStringList>("expected");
        // Names shown only at TZRA: the "any site" row expects each one hidden and the TZRA row
        // expects each one shown.
        const QStringList tzraOnly
            = {"lblDept", "lblSect", "lblApprove", "cboDepartment", "cboSection", "txtOfficer", "cmdOfficer",
                "lblOfficer", "lblReq", "txtReqID", "lblReqName", "cmdReq", "cmdAddFromPrevious", "optOptions(4)"};
        // Turns a list of names into expectations with one shared suffix, e.g. {"lblDept"} with
        // "visible=false" gives {"lblDept:visible=false"}.
        auto all = [](const QStringList& names, const char* what) {
            QStringList out;
            for (const QString& name : names)
                out << name + ":" + what;
            return out;
        };
        // The baseline at DEMO with no switches; the date expectation is built from today's date
        // in ISO form, so the screen must fill txtTransDate with the current date when it loads.
        QTest::newRow("any site") << "DEMO" << QList<int>{}
                                  << all(tzraOnly, "visible=false")
                + QStringList{"frmMain:windowTitle=Inventory Request v." INVREQ_VERSION, "frmLegend:visible=false",
                    "chkPrint:visible=false", "Label1(23):visible=false", "frameEntry:visible=true",
                    "frmROType:visible=false", "txtPPMP:visible=false", "mnuReports:menu=true",
                    "cmdView:text=&VIEW / PRINT", "optConsumed(0):text=RETAIL", "optOptions(2):text=Approved",
                    "cboLocation:enabled=false", "cboTargetLocation:enabled=false", "Panels(1):text=CRUZ, ANA",
                    "txtTransDate:date=" + QDate::currentDate().toString(Qt::ISODate)};
        // Rows other than "any site" list only what the site or switch changes; anything they
        // leave out goes unchecked.
        QTest::newRow("TZRA") << "TZRA" << QList<int>{}
                              << all(tzraOnly, "visible=true") + QStringList{"mnuReports:menu=false"};
        QTest::newRow("Q7XB") << "Q7XB" << QList<int>{}
                              << QStringList{"Label1(0):visible=true", "txtPPMP:visible=true", "frmROType:visible=true",
                                     "optRequestOrder(0):visible=true", "optRequestOrder(1):visible=true",
                                     "fgRO:Rows=100"};
        QTest::newRow("GRI") << "GRI" << QList<int>{}
                             << QStringList{"chkPrint:visible=true", "cmdView:text=Print",
                                    "Label1(13):text=For :", "optConsumed(0):text=Retail",
                                    "optConsumed(1):text=Consumption"};
        QTest::newRow("KARVEN") << "KARVEN" << QList<int>{}
                                << QStringList{
                                       "frmMain:windowTitle=Visual Tavrin - Stock Request", "Label1(13):text=Type"};
        QTest::newRow("ZQ") << "ZQ" << QList<int>{}
                            << QStringList{"lblMin:visible=true", "lblMax:visible=true", "txtMin:visible=true",
                                   "txtMax:visible=true"};
        QTest::newRow("WEBO") << "WEBO" << QList<int>{} << QStringList{"optOptions(2):text=Issued"};
        // Each switch row runs at DEMO with just that one switch turned on.
        QTest::newRow("Switch91") << "DEMO" << QList<int>{91} << QStringList{"frmLegend:visible=true"};
        QTest::newRow("Switch92") << "DEMO" << QList<int>{92}
                                  << QStringList{"frameEntry:visible=false", "frameDetails:visible=false",
                                         "grdDetails:visible=true"};
        QTest::newRow("Switch93") << "DEMO" << QList<int>{93}
                                  << QStringList{"Label1(23):visible=true", "txtBlockedQty:visible=true",
                                         "tmrAcknowledge:active=true"};
    }

    // For each row, checks every expectation in turn, then checks that loading showed no box and
    // did not end the program.
    void formLoadAdjustsTheScreenToTheSite()
    {
        QFETCH(QString, site);
        QFETCH(QList<int>, switches);
        QFETCH(QStringList, expected);
        FixtureServer server;
        hospital(server);
        server.site(site.toStdString());
        for (int key : switches)
            server.switchOn(key);
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        for (const QString& expectation : expected)
            checkExpectation(program, expectation);
        QCOMPARE(program.prompter().shownTexts(), QStringList());
        QCOMPARE(program.ends(), 0);
    }

    // TZRA with switches 91 and 93 is the setup that shows the most controls at load, according to
    // the rows above.
    void nothingOverlapsAt1024By768()
    {
        FixtureServer server;
        hospital(server);
        server.site("TZRA");
        server.switchOn(91);
        server.switchOn(93);
        RunningProgram program;
        frmMain& form = program.start(server.folder(), "1001", "DEMO1234");
        // Everything a later step may show, shown at once.
        for (const char* name :
            {"frmRO", "chkAdS", "lblADSStock", "frameLotNumber", "lblMax", "txtMax", "lblMin", "txtMin", "Label1(0)",
                "txtPPMP", "frmROType", "optRequestOrder(0)", "optRequestOrder(1)", "cmdAcknowledge", "chkPrint"})
            program.find<QWidget>(name).setVisible(true);
        // The form is sized before each tab is selected; a layout whose minimum size is too large
        // would enlarge the window, and the size comparison below would then fail.
        form.resize(1024, 768);
        for (int tab : {0, 1}) {
            program.find<QTabWidget>("SSTab").setCurrentIndex(tab);
            // Lets pending layout and show events run, so the geometries checked next are the
            // final ones.
            QApplication::processEvents();
            QCOMPARE(form.size(), QSize(1024, 768)); // the layouts fit: nothing forced the window larger
            checkNoOverlap(form);
        }
    }

    // settingsRow is pasted verbatim as SQL values into the INSERT below; an empty string skips
    // the insert, so the user has no settings row at all.
    void userRightsComeFromTheSettingsRow_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("settingsRow"); // verify, company price, consolidate; "" for no row
        QTest::addColumn<bool>("canVerify");
        QTest::addColumn<bool>("canViewCompanyPrice");
        QTest::addColumn<bool>("consolidates");
        // The third value is 1 here but consolidation stays off at DEMO, while the TZRA row with
        // the same value turns it on.
        QTest::newRow("verifier") << "DEMO"
                                  << "1, 1, 1" << true << true << false;
        // NULL in each column counts as no right, the same as having no row.
        QTest::newRow("Null rights") << "DEMO"
                                     << "NULL, NULL, NULL" << false << false << false;
        QTest::newRow("no settings row") << "DEMO"
                                         << "" << false << false << false;
        QTest::newRow("TZRA consolidates") << "TZRA"
                                           << "0, 0, 1" << false << false << true;
    }

    void userRightsComeFromTheSettingsRow()
    {
        QFETCH(QString, site);
        QFETCH(QString, settingsRow);
        QFETCH(bool, canVerify);
        QFETCH(bool, canViewCompanyPrice);
        QFETCH(bool, consolidates);
        FixtureServer server;
        hospital(server);
        server.site(site.toStdString());
        if (!settingsRow.isEmpty())
            server.exec("INSERT INTO INVENTORY..tbInvUserSettings (UserID, isVerifyInventoryRequest, "
                        "isViewCompanyPrice, isConsolidateIR) VALUES ('1001', "
                + settingsRow.toStdString() + ")");
        RunningProgram program;
        frmMain& form = program.start(server.folder(), "1001", "DEMO1234");
        // CanVerify and CanViewCompanyPrice are held in the form's state, whereas IsConsolidateIR
        // is held in the application-wide state.
        QCOMPARE(form.state().CanVerify, canVerify);
        QCOMPARE(form.state().CanViewCompanyPrice, canViewCompanyPrice);
        QCOMPARE(app::state().IsConsolidateIR, consolidates);
        // cmdVerify is hidden exactly when the user lacks the verify right.
        QCOMPARE(program.find<QWidget>("cmdVerify").isHidden(), !canVerify);
    }

    void typedLettersComeOutInCapitalsWithoutApostrophes()
    {
        FixtureServer server;
        hospital(server);
        RunningProgram program;
        frmMain& form = program.start(server.folder(), "1001", "DEMO1234");
        // The window is activated and focus is awaited with QTRY_COMPARE, because activation and
        // focus changes arrive through the event loop.
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto& search = program.find<QLineEdit>("txtSearch");
        search.setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), &search);
        // The lowercase letters come out as "ABC" and the apostrophe is dropped entirely.
        QTest::keyClicks(&search, "abc'");
        QCOMPARE(search.text(), QStringLiteral("ABC"));
    }

    void theSameLocationIsRefusedOnEitherSide_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("leavingSource"); // else leaving the requesting unit
        QTest::addColumn<QString>("message");
        // typeChosen names which optConsumed option the validation is expected to check; the other
        // option must remain unchecked.
        QTest::addColumn<QString>("typeChosen"); // the type option SetTypeValue selects; "" for none
        // With 21 on both sides, the message depends on which combo is being left: the source or
        // the requesting unit.
        QTest::newRow("same, leaving the source") << "21"
                                                  << "21" << true << "Select a different source location."
                                                  << "";
        QTest::newRow("same, leaving the unit") << "21"
                                                << "21" << false << "Select a different requesting unit."
                                                << "";
        // Source 20 with ward 30 as the unit checks optConsumed(1); the next row, with pharmacy 21
        // as the unit, checks optConsumed(0).
        QTest::newRow("a ward asks the warehouse") << "20"
                                                   << "30" << false << ""
                                                   << "optConsumed(1)";
        QTest::newRow("the pharmacy asks the warehouse") << "20"
                                                         << "21" << false << ""
                                                         << "optConsumed(0)";
        // With nothing chosen, validation shows no box, leaves cancel false and checks neither
        // type option.
        QTest::newRow("no source chosen yet") << ""
                                              << "" << true << ""
                                              << "";
    }

    void theSameLocationIsRefusedOnEitherSide()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(bool, leavingSource);
        QFETCH(QString, message);
        QFETCH(QString, typeChosen);
        FixtureServer server;
        hospital(server);
        server.assign("1001", "21"); // the pharmacy requests too: both lists offer it
        RunningProgram program;
        frmMain& form = program.start(server.folder(), "1001", "DEMO1234");
        // Both type options are cleared first so the test can see which one validation picks;
        // auto-exclusivity is switched off meanwhile, because Qt ignores unchecking the checked
        // button of an exclusive group.
        for (const char* type : {"optConsumed(0)", "optConsumed(1)"}) {
            auto& option = program.find<QRadioButton>(type);
            option.setAutoExclusive(false);
            option.setChecked(false);
            option.setAutoExclusive(true);
        }
        program.find<ui::DataCombo>("cboLocation").setBoundText(source);
        program.find<ui::DataCombo>("cboTargetLocation").setBoundText(target);
        // cancel starts false, and the validation handler sets it to true to refuse leaving the
        // combo.
        bool cancel = false;
        if (leavingSource)
            form.locations().cboLocation_Validate(cancel);
        else
            form.locations().cboTargetLocation_Validate(cancel);
        QCOMPARE(program.prompter().shownTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        // A refusal is signalled both ways: a box with the message and cancel set to true.
        QCOMPARE(cancel, !message.isEmpty());
        for (const char* type : {"optConsumed(0)", "optConsumed(1)"})
            QCOMPARE(program.find<QRadioButton>(type).isChecked(), typeChosen == QLatin1String(type));
    }

    void aRefusedSourceKeepsTheFocus()
    {
        FixtureServer server;
        hospital(server);
        server.assign("1001", "21"); // the pharmacy requests too: both lists offer it
        RunningProgram program;
        frmMain& form = program.start(server.folder(), "1001", "DEMO1234");
        auto& source = program.find<ui::DataCombo>("cboLocation");
        auto& unit = program.find<ui::DataCombo>("cboTargetLocation");
        // Both combos are disabled after load, as the "any site" row expects, so they are enabled
        // here to let them take focus.
        source.setEnabled(true);
        unit.setEnabled(true);
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        source.setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), &source);
        source.setBoundText("21");
        unit.setBoundText("21");
        // Moving focus to the unit with a Tab reason is what triggers the source check, with no
        // explicit call to cboLocation_Validate.
        unit.setFocus(Qt::TabFocusReason);
        QCOMPARE(program.prompter().shownTexts(), QStringList{"Select a different source location."});
        // The refused source takes the focus back, which may happen only after the event loop
        // runs, hence QTRY_COMPARE.
        QTRY_COMPARE(QApplication::focusWidget(), &source);
        // Returning focus to the source must not raise a second box, for example from the unit's
        // own check.
        QCOMPARE(program.prompter().shown().size(), std::size_t{1});
    }

    void theRequestingUnitDecidesTheSourceListAtPIX_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QStringList>("sources");
        const QStringList pharmacies = {"MAIN PHARMACY", "OUTPATIENT PHARMACY"};
        // Typing the ICU's name narrows the sources to the two pharmacies and sets the unit's Tag
        // to "140".
        QTest::newRow("ICU (140): the two pharmacies") << "ICU"
                                                       << "140" << pharmacies;
        QTest::newRow("ward A (30): every issuing location")
            << "WARD A"
            << "30" << QStringList{"CENTRAL WAREHOUSE", "MAIN PHARMACY", "OUTPATIENT PHARMACY"};
        // A name that matches no location leaves Tag empty and keeps all three issuing locations.
        QTest::newRow("unknown name: the list stays")
            << "NOWHERE"
            << "" << QStringList{"CENTRAL WAREHOUSE", "MAIN PHARMACY", "OUTPATIENT PHARMACY"};
    }

    void theRequestingUnitDecidesTheSourceListAtPIX()
    {
        QFETCH(QString, typed);
        QFETCH(QString, tag);
        QFETCH(QStringList, sources);
        FixtureServer server;
        pixHospital(server);
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        auto& target = program.find<ui::DataCombo>("cboTargetLocation");
        auto& source = program.find<ui::DataCombo>("cboLocation");
        // Only the edit text is set, with no validate call, so the narrowing follows from the text
        // change itself.
        target.setEditText(typed);
        QStringList listed;
        for (int row = 0; row < source.count(); ++row)
            listed << source.itemText(row);
        // Both lists are sorted, so only membership is compared and the combo's own order does not
        // matter.
        listed.sort();
        QCOMPARE(listed, sources);
        QCOMPARE(target.Tag(), tag);
        // After a unit is typed at PIX the source combo is enabled, even when the name is unknown.
        QVERIFY(source.isEnabled());
    }

    void theSourceChosenAtASiteBindsItsLocationID_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QStringList>("sources");
        // HUW offers only 20, 18 and 19 and leaves MAIN PHARMACY (21) out; TZRA offers 21 as well.
        QTest::newRow("HUW: the listed stores") << "HUW" << QStringList{"CENTRAL WAREHOUSE", "ER STORE", "OR STORE"};
        QTest::newRow("TZRA: the server's issuing locations")
            << "TZRA" << QStringList{"CENTRAL WAREHOUSE", "ER STORE", "MAIN PHARMACY", "OR STORE"};
    }

    void theSourceChosenAtASiteBindsItsLocationID()
    {
        QFETCH(QString, site);
        QFETCH(QStringList, sources);
        FixtureServer server;
        hospital(server);
        server.site(site.toStdString());
        server.location("18", "OR STORE", true, false);
        server.location("19", "ER STORE", true, false);
        // Assigning 18 to the user also offers it as a requesting unit, so the same location can
        // then be chosen on both sides.
        server.assign("1001", "18");
        RunningProgram program;
        frmMain& form = program.start(server.folder(), "1001", "DEMO1234");
        auto& source = program.find<ui::DataCombo>("cboLocation");
        QStringList listed;
        for (int row = 0; row < source.count(); ++row)
            listed << source.itemText(row);
        listed.sort();
        QCOMPARE(listed, sources);
        source.setEnabled(true);
        // Typing the visible name binds the combo to the location id "18".
        QTest::keyClicks(source.lineEdit(), "OR STORE");
        QCOMPARE(source.BoundText(), QStringLiteral("18"));
        program.find<ui::DataCombo>("cboTargetLocation").setBoundText("18");
        bool cancel = false;
        form.locations().cboLocation_Validate(cancel);
        // The bound id, not the name, is compared: source 18 against unit 18 is refused with the
        // same message as in the test of both sides.
        QVERIFY(cancel);
        QCOMPARE(program.prompter().shownTexts(), QStringList{"Select a different source location."});
    }

    void aDefaultUnitSetAtLoadDecidesTheSourceListAtPIX()
    {
        FixtureServer server;
        pixHospital(server);
        server.assign("1001", "140");
        RunningProgram program;
        // The default unit is saved before start, so loading reads it and puts 140 in
        // cboTargetLocation.
        app::SaveSetting("Inventory Request", "Settings", "DefaultLocation", "140");
        program.start(server.folder(), "1001", "DEMO1234");
        QCOMPARE(program.find<ui::DataCombo>("cboTargetLocation").Text(), QStringLiteral("ICU"));
        auto& source = program.find<ui::DataCombo>("cboLocation");
        // Setting the default unit at load narrows the sources in the same way as typing "ICU".
        QCOMPARE(source.count(), 2);
        QCOMPARE(program.find<ui::DataCombo>("cboTargetLocation").Tag(), QStringLiteral("140"));
    }

    void aSourceOutsideTheNarrowedListIsDroppedAtPIX()
    {
        FixtureServer server;
        pixHospital(server);
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        auto& source = program.find<ui::DataCombo>("cboLocation");
        // Source 20 is chosen first and shows its name, so the test can see it disappear when the
        // list narrows.
        source.setBoundText("20");
        QCOMPARE(source.Text(), QStringLiteral("CENTRAL WAREHOUSE"));
        program.find<ui::DataCombo>("cboTargetLocation").setEditText("ICU");
        // Once the unit is ICU, the list holds only the two pharmacies, and the chosen source 20
        // is cleared from both BoundText and Text.
        QCOMPARE(source.count(), 2);
        QCOMPARE(source.BoundText(), QString());
        QCOMPARE(source.Text(), QString());
    }

    void theProgramSettingTheUnitLocksTheSourceAtKLWE()
    {
        FixtureServer server;
        hospital(server);
        server.site("KLWE");
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        auto& source = program.find<ui::DataCombo>("cboLocation");
        // The source is enabled first so that the disabling below must come from setting the unit.
        source.setEnabled(true);
        // The unit is set by code rather than typed, and at KLWE this alone turns the source off.
        program.find<ui::DataCombo>("cboTargetLocation").setBoundText("31");
        QVERIFY(!source.isEnabled());
    }

    void aDepartmentAndASectionAreCheckedByName()
    {
        FixtureServer server;
        hospital(server);
        server.site("TZRA");
        server.exec("INSERT INTO Build_File..tbCoDepartment (DepartmentID, Department) VALUES ('D1', 'NURSING'), "
                    "('D2', 'PHARMACY')");
        server.exec("INSERT INTO Build_File..tbCoSection (SectionID, SectionName, RevenueID) VALUES "
                    "('S1', 'WARD NURSING', 'D1'), ('S2', 'ICU NURSING', 'D1'), ('S3', 'PHARMACY STORE', 'D2')");
        RunningProgram program;
        frmMain& form = program.start(server.folder(), "1001", "DEMO1234");
        auto& department = program.find<QComboBox>("cboDepartment");
        auto& section = program.find<QComboBox>("cboSection");
        bool cancel = false;
        // Department validation looks the typed name up, stores its id in the "Tag" property and
        // fills the section list with D1's two sections.
        department.setEditText("NURSING");
        form.locations().cboDepartment_Validate(cancel);
        QCOMPARE(department.property("Tag").toString(), QStringLiteral("D1"));
        QCOMPARE(section.count(), 2);
        // ICU NURSING comes first although it was inserted after WARD NURSING.
        QCOMPARE(section.itemText(0), QStringLiteral("ICU NURSING"));

        // An unknown department and an unknown section each raise their own critical box and empty
        // the section list, yet cancel stays false, so the user may still leave either combo.
        department.setEditText("NURSERY");
        section.setEditText("NO SUCH SECTION");
        form.locations().cboDepartment_Validate(cancel);
        form.locations().cboSection_Validate(cancel);
        QCOMPARE(program.prompter().shownTexts(), (QStringList{"Invalid Department.", "Invalid Section."}));
        QCOMPARE(program.prompter().shown().at(0).icon, ui::Icon::Critical);
        QVERIFY(!cancel);
        QCOMPARE(section.count(), 0);

        department.setEditText("PHARMACY");
        form.locations().cboDepartment_Validate(cancel);
        QCOMPARE(section.count(), 1);
        // WARD NURSING belongs to D1, so under PHARMACY (D2) it is refused as an invalid section.
        section.setEditText("WARD NURSING");
        form.locations().cboSection_Validate(cancel);
        QCOMPARE(program.prompter().shownTexts().last(), QStringLiteral("Invalid Section."));
        section.setEditText("PHARMACY STORE");
        form.locations().cboSection_Validate(cancel);
        // A valid section name stores its id, "S3", in "Tag" and raises no box, leaving three
        // boxes in all.
        QCOMPARE(section.property("Tag").toString(), QStringLiteral("S3"));
        QCOMPARE(program.prompter().shown().size(), std::size_t{3});
    }

    void clearingReopensTheLocationsExceptTheUnitAtNILDA_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("unitOpen");
        QTest::newRow("any site") << "DEMO" << true;
        QTest::newRow("NILDA") << "NILDA" << false;
    }

    void clearingReopensTheLocationsExceptTheUnitAtNILDA()
    {
        QFETCH(QString, site);
        QFETCH(bool, unitOpen);
        FixtureServer server;
        hospital(server);
        server.site(site.toStdString());
        RunningProgram program;
        frmMain& form = program.start(server.folder(), "1001", "DEMO1234");
        // A field, the remarks and a grid cell are filled first so that ClearAll has something to
        // clear.
        program.find<QLineEdit>("txtProdCode").setText("AMOX500");
        program.find<QLineEdit>("txtRemarks").setText("FOR THE WARD");
        program.find<ui::FlexGrid>("grdDetails").setTextMatrix(1, 0, "AMOX500");
        form.mainScreen().ClearAll();
        QCOMPARE(program.find<QLineEdit>("txtProdCode").text(), QString());
        QCOMPARE(program.find<QLineEdit>("txtRemarks").text(), QString());
        QCOMPARE(program.find<ui::FlexGrid>("grdDetails").TextMatrix(1, 0), QString());
        // ClearAll leaves the grid with two rows and cell (1,0) blank.
        QCOMPARE(program.find<ui::FlexGrid>("grdDetails").Rows(), 2);
        QVERIFY(program.find<QWidget>("cboLocation").isEnabled());
        // The source is enabled again after ClearAll at every site, but the requesting unit stays
        // disabled at NILDA.
        QCOMPARE(program.find<QWidget>("cboTargetLocation").isEnabled(), unitOpen);
    }

    void switchingTabsSetsTheListCommands()
    {
        FixtureServer server;
        hospital(server);
        RunningProgram program;
        frmMain& form = program.start(server.folder(), "1001", "DEMO1234");
        // IsNewRequest is set here only so the test can see that returning to the first tab resets
        // it.
        form.state().IsNewRequest = true;
        program.find<QTabWidget>("SSTab").setCurrentIndex(1);
        // On the second tab, both cmdEdit and cmdDeleteReq are disabled.
        QVERIFY(!program.find<QWidget>("cmdEdit").isEnabled());
        QVERIFY(!program.find<QWidget>("cmdDeleteReq").isEnabled());
        program.find<QTabWidget>("SSTab").setCurrentIndex(0);
        QVERIFY(program.find<QWidget>("cmdEdit").isEnabled());
        QVERIFY(!form.state().IsNewRequest);
    }

    void leavingAsksFirst()
    {
        FixtureServer server;
        hospital(server);
        RunningProgram program;
        frmMain& form = program.start(server.folder(), "1001", "DEMO1234");
        program.find<QLineEdit>("txtSearch").setText("12");
        // Answers are consumed in order: the first exit gets No, the second gets Yes.
        program.prompter().queueAnswer(ui::Answer::No);
        program.prompter().queueAnswer(ui::Answer::Yes);
        auto& exit = program.find<QPushButton>("cmdExit");
        exit.click();
        // Answering No keeps the form visible and clears txtSearch.
        QVERIFY(form.isVisible());
        QCOMPARE(program.find<QLineEdit>("txtSearch").text(), QString());
        exit.click();
        QVERIFY(!form.isVisible());
        // Only the first box is checked; it asks a Yes/No question with the question icon.
        const ui::ShownBox& box = program.prompter().shown().at(0);
        QCOMPARE(box.text, QStringLiteral("Are you sure you want to exit without saving?"));
        QCOMPARE(box.icon, ui::Icon::Question);
        QCOMPARE(box.buttons, ui::Buttons::YesNo);
    }

    void twoFailuresOfOneRoutineNameTheirOwnLines()
    {
        QStringList lines;
        // Each round uses a fresh server, so dropping the first table cannot affect the second
        // round.
        for (const char* table : {"tbCoDepartment", "tbCoSection"}) {
            FixtureServer server;
            hospital(server);
            server.site("TZRA");
            server.exec("INSERT INTO Build_File..tbCoDepartment (DepartmentID, Department) VALUES ('D1', 'NURSING')");
            RunningProgram program;
            frmMain& form = program.start(server.folder(), "1001", "DEMO1234");
            // The table is dropped after start, so loading succeeds and only the later department
            // check fails.
            server.dropTable("Build_File", table);
            program.find<QComboBox>("cboDepartment").setEditText("NURSING");
            bool cancel = false;
            form.locations().cboDepartment_Validate(cancel);
            // The failure shows a box and ends the program once; the box text must end with the
            // routine name and a line number.
            QCOMPARE(program.ends(), 1);
            const QString text = program.prompter().shown().at(0).text;
            const QRegularExpressionMatch match
                = QRegularExpression("cboDepartment_Validate at line (\\d+)$").match(text);
            QVERIFY2(match.hasMatch(), qPrintable(text));
            lines << match.captured(1);
        }
        // The two dropped tables make different statements fail, so the reported line numbers must
        // differ.
        QVERIFY2(lines[0] != lines[1], qPrintable(lines.join(" and ")));
    }

    // A fault that is no statement's (here a control the screen lacks) names the line of the routine that met it.
    void twoFaultsOfOneRoutineThatAreNoStatementsNameTheirOwnLines()
    {
        QStringList lines;
        for (const char* lost : {"optRequestOrder(1)", "optOptions(6)"}) {
            FixtureServer server;
            hospital(server);
            server.exec("INSERT INTO INVENTORY..tbInvWithdrawRequest (DocumentNumber, ItemID, Quantity, UnitCost, "
                        "LocationID, TargetLocationID, TransDate, UserID) VALUES ('7', 'X', 1, 1, '20', '30', "
                        "'01/10/2026 09:30:00 AM', '1001')");
            RunningProgram program;
            frmMain& form = program.start(server.folder(), "1001", "DEMO1234");
            // Renaming the control makes any lookup by its original name fail, which is the fault
            // the routine meets.
            program.find<QWidget>(lost).setObjectName(QStringLiteral("lost"));
            form.verification().cmdDeleteReq_Click();
            QCOMPARE(program.ends(), 1);
            const QString text = program.prompter().shown().at(0).text;
            // The control name is escaped because names such as "optOptions(6)" contain regex
            // characters; the message must end with the control, a newline and the routine with a
            // line number.
            const QRegularExpressionMatch match = QRegularExpression("no control " + QRegularExpression::escape(lost)
                + "\\.\\nin prjInventoryRequest\\.frmMain\\.cmdDeleteReq_Click at line (\\d+)$")
                                                      .match(text);
            QVERIFY2(match.hasMatch(), qPrintable(text));
            lines << match.captured(1);
        }
        // The two missing controls are met at different points in cmdDeleteReq_Click, so the
        // reported lines must differ.
        QVERIFY2(lines[0] != lines[1], qPrintable(lines.join(" and ")));
    }

    void anErrorInAHandlerShowsTheBoxAndEndsTheProgram()
    {
        FixtureServer server;
        hospital(server);
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        // The table is dropped after start, so pressing Return in txtSearch runs loadList against
        // a missing table.
        server.dropTable("INVENTORY", "tbInvWithdrawRequest");
        QTest::keyClick(&program.find<QLineEdit>("txtSearch"), Qt::Key_Return);
        QCOMPARE(program.ends(), 1);
        const ui::ShownBox& box = program.prompter().shown().at(0);
        // DotMatchesEverythingOption lets ".*" cross line breaks between the table name and the
        // final "in ... loadList at line N" line.
        QVERIFY2(box.text.contains(QRegularExpression("tbInvWithdrawRequest.*\\nin prjInventoryRequest\\.frmMain\\."
                                                      "loadList at line \\d+$",
                     QRegularExpression::DotMatchesEverythingOption)),
            qPrintable(box.text));
        // The box carries the title "Application Error" and the exclamation icon, and the program
        // ends exactly once.
        QCOMPARE(box.title, QStringLiteral("Application Error"));
        QCOMPARE(box.icon, ui::Icon::Exclamation);
    }
};

// QTEST_MAIN creates the application and runs every private slot; the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(MainScreenTest)
#include "MainScreenTest.moc"
