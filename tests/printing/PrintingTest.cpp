/*
 * Drives the program's printing path: RunReport loads a template and fills its parameter fields
 * into printing::CurrentReport, ShowReport opens a viewer for that report, and ExportReport writes
 * a PDF from program options without a viewer. Each test starts its own FixtureServer and
 * RunningProgram signed in as user 1001. Callbacks queued on program.runner() handle the dialogs
 * the program opens, in the order they open, and program.prompter() collects the message boxes.
 * Checks cover the template and values chosen from the main screen, error boxes, and the page
 * counts pdfinfo reads from printed or exported PDFs.
 */
#include "FixtureServer.h"
#include "RunningProgram.h"
#include "Wards.h"
#include "app/ProgramOptions.h"
#include "printing/PageView.h"
#include "printing/ReportExport.h"
#include "printing/ReportRunner.h"
#include "printing/frmDateRange.h"
#include "printing/frmReportViewer.h"
#include "ui/FlexGrid.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using requesttest::RunningProgram;
using testing_support::FixtureServer;

namespace {

// The wards, with withdrawal requests of the given numbers of lines from the central warehouse to ward A.
void hospital(FixtureServer& server, const std::vector<std::pair<std::string, int>>& requests)
{
    // Each request gets items IT1 to ITn, quantity 1 at cost 2, from location 20 to 30.
    requesttest::wards(server);
    for (const auto& [document, lines] : requests)
        for (int i = 1; i <= lines; ++i)
            server.exec("INSERT INTO INVENTORY..tbInvWithdrawRequest (DocumentNumber, ItemID, Quantity, UnitCost, "
                        "LocationID, TargetLocationID, TransDate, UserID, isTOA) VALUES ('"
                + document + "', 'IT" + std::to_string(i) + "', 1, 2, '20', '30', '2026-03-14', '1001', 0)");
}

// What a viewer showed: its caption, its template's file, the values its parameter fields received.
struct Shown {
    QString caption;
    QString file;
    QStringList values;
    // The viewer's page count.
    int pages = 0;
};

// Records every viewer the program opens and closes it.
void recordViewers(RunningProgram& program, std::vector<Shown>& shown, int count)
{
    for (int i = 0; i < count; ++i)
        program.runner().queue([&shown](QDialog& dialog) {
            Shown s{dialog.windowTitle(), printing::CurrentReport->reportTemplate().file, {}, 0};
            for (const auto& field : printing::CurrentReport->parameterFields())
                s.values << field.currentValue.value_or(QStringLiteral("<none>"));
            // The dialog is treated as a report viewer.
            s.pages = static_cast<frmReportViewer&>(dialog).crViewer().pageCount();
            shown.push_back(s);
            dialog.reject();
        });
}

// Writes text to name in folder and returns the path; the result of open is not checked.
QString writeTemplate(const QTemporaryDir& folder, const QString& name, const QByteArray& text)
{
    QFile file(folder.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return file.fileName();
}

} // namespace

/** The report runner, the viewer and the printing commands of the main screen, in the running program. */
class PrintingTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs init before every test function, so each starts with the source tree's reports
    // folder.
    void init() { printing::setReportFolder(QStringLiteral(INVREQ_SOURCE_DIR "/reports")); }

    // The template below declares these four fields in this order. Values fill fields by position;
    // a field with no value keeps its default or none, and values beyond the fields are dropped.
    void runnerRelocatesLogsOnAndFillsFieldsByPosition_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("expected");
        // Fields: Doc, {?@SupplierCode}, {?SupplierID}, Extra (default "kept").
        QTest::newRow("as many values as fields")
            << QStringList{"D1", "S1", "S2", "E"} << QStringList{"D1", "S1 ", "S2 ", "E"};
        QTest::newRow("more fields than values")
            << QStringList{"D1", "S1"} << QStringList{"D1", "S1 ", "<none>", "kept"};
        QTest::newRow("more values than fields")
            << QStringList{"D1", "S1", "S2", "E", "ignored"} << QStringList{"D1", "S1 ", "S2 ", "E"};
        QTest::newRow("no values") << QStringList{} << QStringList{"<none>", "<none>", "<none>", "kept"};
    }

    void runnerRelocatesLogsOnAndFillsFieldsByPosition()
    {
        QFETCH(QStringList, values);
        QFETCH(QStringList, expected);
        FixtureServer server;
        hospital(server, {});
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        QTemporaryDir folder;
        // Template text: parameter lines, table lines naming a logical table and its database
        // location, and the query between query and end.
        const QString path = writeTemplate(folder, QStringLiteral("Fields.rpt"),
            "parameter Doc\nparameter @SupplierCode\nparameter SupplierID\nparameter Extra default \"kept\"\n"
            "table Items = PHARMA.dbo.tbInvMaster\ntable Places = INVENTORY.dbo.tbInvLocation\n"
            "query\nSELECT ItemID FROM {Items}\nend\n");

        printing::RunReport(path, values);

        QVERIFY(printing::CurrentReport);
        QStringList got;
        for (const auto& field : printing::CurrentReport->parameterFields())
            got << field.currentValue.value_or(QStringLiteral("<none>"));
        QCOMPARE(got, expected);
        const auto& tables = printing::CurrentReport->databaseTables();
        // Both tables move to the Inventory database, whichever database the template named, and
        // the logon carries the signed-in user's server and user id.
        QCOMPARE(tables[0].location, QStringLiteral("Inventory.dbo.tbInvMaster"));
        QCOMPARE(tables[1].location, QStringLiteral("Inventory.dbo.tbInvLocation"));
        QCOMPARE(tables[0].logon->server, app::state().CurrentUser->ServerName());
        QCOMPARE(tables[0].logon->database, std::string("Inventory"));
        QCOMPARE(tables[0].logon->user, app::state().CurrentUser->UserID());
        // A report that loads shows no message box.
        QVERIFY(program.prompter().shown().empty());
        // Clears the report so it does not carry over to later steps.
        printing::CurrentReport.reset();
    }

    void runnerShowsItsErrorsInACriticalBox()
    {
        FixtureServer server;
        hospital(server, {});
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        QTemporaryDir folder;
        // The fourth line's unknown statement makes the template fail to load, and the message
        // names the file and that line.
        const QString broken = writeTemplate(folder, QStringLiteral("Broken.rpt"), "query\nSELECT 1\nend\nfooter\n");

        printing::RunReport(folder.filePath(QStringLiteral("Missing.rpt")), {});
        printing::RunReport(broken, {});

        const auto& boxes = program.prompter().shown();
        // One box for the missing file and one for the broken template, both critical and titled
        // Inventory Request.
        QCOMPARE(boxes.size(), std::size_t(2));
        QVERIFY(boxes[0].text.contains(QStringLiteral("Missing.rpt: the report template cannot be opened")));
        QCOMPARE(boxes[1].text, QStringLiteral("Broken.rpt, line 4: unknown statement \"footer\""));
        for (const auto& box : boxes) {
            QCOMPARE(box.icon, ui::Icon::Critical);
            QCOMPARE(box.title, QStringLiteral("Inventory Request"));
        }
        QVERIFY(!printing::CurrentReport);
        const auto dialogs = program.runner().shownDialogs().size();
        // With no current report, ShowReport opens no dialog.
        printing::ShowReport(false, QStringLiteral("Withdrawal Request")); // nothing to show, nothing shown
        QCOMPARE(program.runner().shownDialogs().size(), dialogs);

        // A query the server refuses is told when the viewer reads the data; no empty viewer opens.
        const QString refused = writeTemplate(folder, QStringLiteral("Refused.rpt"),
            "table T = INVENTORY.dbo.tbInvMaster\nquery\nSELECT NoSuchColumn FROM {T}\nend\n");
        {
            const testing_support::StatementLog::Paused unrecorded;
            printing::RunReport(refused, {});
            printing::ShowReport(false, QStringLiteral("Withdrawal Request"));
        }
        // The refused query opens no viewer, adds a third critical box naming the column, and
        // leaves no current report.
        QCOMPARE(program.runner().shownDialogs().size(), dialogs);
        QCOMPARE(boxes.size(), std::size_t(3));
        QCOMPARE(boxes[2].icon, ui::Icon::Critical);
        QVERIFY2(
            boxes[2].text.contains(QStringLiteral("NoSuchColumn"), Qt::CaseInsensitive), qPrintable(boxes[2].text));
        QVERIFY(!printing::CurrentReport);
    }

    void viewChoosesTheTemplateBySite_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("printShort");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("values");
        // Hospital name, address and document, the values of the full form.
        const QStringList full = {"FIXTURE HOSPITAL", "NOWHERE", "500"};
        // DEMO prints the full form unless Print Short is checked, which picks
        // DepartmentRequest_Short.rpt with only the document. WEBO picks
        // DepartmentRequest_short.rpt for 13 lines without the check, but the full form for 14
        // lines with it. TZRA passes the plain number 500.
        QTest::newRow("full form") << "DEMO" << 3 << false << "DepartmentRequest.rpt" << full;
        QTest::newRow("Print Short") << "DEMO" << 3 << true << "DepartmentRequest_Short.rpt" << QStringList{"500"};
        QTest::newRow("WEBO 13 lines") << "WEBO" << 13 << false << "DepartmentRequest_short.rpt" << full;
        QTest::newRow("WEBO 14 lines") << "WEBO" << 14 << true << "DepartmentRequest.rpt" << full;
        QTest::newRow("TZRA, the number without its prefix") << "TZRA" << 2 << false << "DepartmentRequest.rpt" << full;
    }

    void viewChoosesTheTemplateBySite()
    {
        QFETCH(QString, site);
        QFETCH(int, lines);
        QFETCH(bool, printShort);
        QFETCH(QString, file);
        QFETCH(QStringList, values);
        FixtureServer server;
        hospital(server, {{"500", lines}});
        server.site(site.toStdString());
        RunningProgram program;
        frmMain& form = program.start(server.folder(), "1001", "DEMO1234");
        program.find<QCheckBox>("chkPrint").setChecked(printShort);
        auto& list = program.find<ui::FlexGrid>("grdRequestList");
        // Row 1 is selected, so the list must have more than one row.
        QVERIFY(list.Rows() > 1);
        list.setRow(1);
        std::vector<Shown> shown;
        // Two handlers for the one viewer expected, so a second viewer would show up in shown.
        recordViewers(program, shown, 2);

        program.find<QPushButton>("cmdView").click();

        QCOMPARE(shown.size(), std::size_t(1));
        QCOMPARE(shown[0].caption, QStringLiteral("Withdrawal Request"));
        QCOMPARE(shown[0].file, file);
        QCOMPARE(shown[0].values, values);
        QCOMPARE(shown[0].pages, 1);
        // Viewing releases the report once the viewer closes.
        QVERIFY(!printing::CurrentReport);
        QCOMPARE(program.ends(), 0);
        Q_UNUSED(form);
    }

    void viewOnTheEntryTabPrintsTheRequestThenItsOrder()
    {
        FixtureServer server;
        hospital(server, {{"500", 2}});
        server.exec("INSERT INTO INVENTORY..tbInvRequestOrder (DocumentNumber, ItemID, Qty, UnitCost, TotalCost, "
                    "LocationID, TargetLocationID, ReqType, RJEPRemarks1) VALUES ('RJEP-2026-4', 'IT1', 1, 5, 5, '20', "
                    "'30', 2, 'NO STOCK')");
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        // The entry tab with saved request 500 and an RJEPS order number with spaces around it;
        // the order grid's first cell is filled in.
        program.find<QTabWidget>("SSTab").setCurrentIndex(1);
        program.find<QLineEdit>("txtDocNum").setText(QStringLiteral("500"));
        program.find<ui::FlexGrid>("fgRO").setTextMatrix(1, 1, QStringLiteral("PARACETAMOL"));
        program.find<QLineEdit>("txtRODocNum").setText(QStringLiteral(" RJEP-2026-4 "));
        std::vector<Shown> shown;
        // Three handlers for the two viewers expected.
        recordViewers(program, shown, 3);

        program.find<QPushButton>("cmdView").click();

        QCOMPARE(shown.size(), std::size_t(2));
        QCOMPARE(shown[0].caption, QStringLiteral("Withdrawal Request"));
        QCOMPARE(shown[1].caption, QStringLiteral("RJEPS"));
        QCOMPARE(shown[1].file, QStringLiteral("RequestOrder_RJEPS.rpt"));
        // The order prints with its number trimmed.
        QCOMPARE(shown[1].values, QStringList{"RJEP-2026-4"});
    }

    void viewPrintsNothingUnsaved()
    {
        FixtureServer server;
        hospital(server, {});
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        program.find<QTabWidget>("SSTab").setCurrentIndex(1);
        // A document number that was never saved: View opens no viewer and shows no box.
        program.find<QLineEdit>("txtDocNum").setText(QStringLiteral("NEW"));
        const auto dialogs = program.runner().shownDialogs().size();
        program.find<QPushButton>("cmdView").click();
        QCOMPARE(program.runner().shownDialogs().size(), dialogs);
        QVERIFY(program.prompter().shown().empty());
    }

    // TZRA's list keeps the plain number in a column of its own, which an empty list does not have.
    void viewOnAnEmptyListPrintsNothing_data()
    {
        QTest::addColumn<QString>("site");
        QTest::newRow("DEMO") << "DEMO";
        QTest::newRow("TZRA") << "TZRA";
    }

    void viewOnAnEmptyListPrintsNothing()
    {
        QFETCH(QString, site);
        FixtureServer server;
        hospital(server, {});
        server.site(site.toStdString());
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        // Two rows with no request in them.
        QCOMPARE(program.find<ui::FlexGrid>("grdRequestList").Rows(), 2);
        const auto dialogs = program.runner().shownDialogs().size();
        program.find<QPushButton>("cmdView").click();
        QCOMPARE(program.runner().shownDialogs().size(), dialogs);
        QCOMPARE(program.prompter().shownTexts(), QStringList{});
        QCOMPARE(program.ends(), 0);
    }

    void dateRangePrintsTheIssuedReports_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("viewer");
        QTest::addColumn<QString>("file");
        // The detailed issued report's date dialog is captioned Pending Request.
        QTest::newRow("issued") << "mnuIssuedReports"
                                << "Issued Reports"
                                << "Issued Request"
                                << "IssuedRequests.rpt";
        QTest::newRow("detailed") << "mnuDetailedIssuedReport"
                                  << "Pending Request"
                                  << "Detailed Issued Request"
                                  << "DetailedIssuedRequests.rpt";
    }

    void dateRangePrintsTheIssuedReports()
    {
        QFETCH(QString, menu);
        QFETCH(QString, caption);
        QFETCH(QString, viewer);
        QFETCH(QString, file);
        FixtureServer server;
        hospital(server, {});
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        QString shownCaption;
        // Queued first because the date dialog opens before the viewer, which recordViewers below
        // handles.
        program.runner().queue([&](QDialog& dialog) {
            shownCaption = dialog.windowTitle();
            // A start after the end goes to the report unchanged.
            dialog.findChild<QDateEdit*>(QStringLiteral("dpStart"))->setDate(QDate(2026, 3, 31));
            dialog.findChild<QDateEdit*>(QStringLiteral("dpEnd"))->setDate(QDate(2026, 3, 1));
            dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        std::vector<Shown> shown;
        recordViewers(program, shown, 1);

        program.find<QAction>(menu).trigger();

        QCOMPARE(shownCaption, caption);
        QCOMPARE(shown.size(), std::size_t(1));
        QCOMPARE(shown[0].caption, viewer);
        QCOMPARE(shown[0].file, file);
        // Values are the user, start and end in MM/dd/yyyy, the start still after the end.
        QCOMPARE(shown[0].values, (QStringList{"1001", "03/31/2026", "03/01/2026"}));
    }

    void exportWritesAPdfOnlyForADocumentThatExists_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("code");
        // A report named without its extension is found. The order form gets its other fields from
        // defaults, so one value is enough. Exit code 1 for a missing template, a value count
        // DepartmentRequest or DepartmentRequest_Short cannot take, or a document with no rows.
        QTest::newRow("by name") << "DepartmentRequest" << QStringList{"H", "A", "500"} << 0;
        QTest::newRow("with a default left out") << "RequestOrder_OrderForm.rpt" << QStringList{"OF-1"} << 0;
        QTest::newRow("missing template") << "NoSuchReport" << QStringList{"500"} << 1;
        QTest::newRow("too few values") << "DepartmentRequest" << QStringList{"500"} << 1;
        QTest::newRow("too many values") << "DepartmentRequest_Short" << QStringList{"500", "x"} << 1;
        QTest::newRow("no such document") << "DepartmentRequest" << QStringList{"H", "A", "501"} << 1;
    }

    void exportWritesAPdfOnlyForADocumentThatExists()
    {
        QFETCH(QString, report);
        QFETCH(QStringList, values);
        QFETCH(int, code);
        FixtureServer server;
        hospital(server, {{"500", 2}});
        server.exec(
            "INSERT INTO INVENTORY..tbInvRequestOrder (DocumentNumber, TargetLocationID, ItemID, Qty, UnitCost, "
            "TotalCost, ReqType) VALUES ('OF-1', '30', 'IT1', 1, 5, 5, 3)");
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        QTemporaryDir folder;
        app::ProgramOptions options;
        options.reportTemplate = report;
        options.reportParameters = values;
        options.pdfPath = folder.filePath(QStringLiteral("out.pdf"));

        QCOMPARE(printing::ExportReport(options), code);
        // A PDF is written exactly when the exit code is 0.
        QCOMPARE(QFile::exists(options.pdfPath), code == 0);
    }

    void viewerPrintsThroughThePrintDialog()
    {
        FixtureServer server;
        // Sixty lines make the request run to more than one page.
        hospital(server, {{"500", 60}});
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        QTemporaryDir folder;
        const QString printed = folder.filePath(QStringLiteral("printed.pdf"));
        int pages = 0;
        // The print dialog opens from the viewer's print button, so the second handler runs on it
        // before this handler rejects the viewer.
        program.runner().queue([&](QDialog& dialog) {
            auto& viewer = static_cast<frmReportViewer&>(dialog).crViewer();
            pages = viewer.pageCount();
            viewer.findChild<QToolButton*>(QStringLiteral("cmdPrint"))->click();
            dialog.reject();
        });
        QString printDialog;
        program.runner().queue([&](QDialog& dialog) {
            printDialog = dialog.objectName();
            auto& print = static_cast<QPrintDialog&>(dialog);
            // Prints to a PDF file so pdfinfo can count the pages.
            print.printer()->setOutputFormat(QPrinter::PdfFormat);
            print.printer()->setOutputFileName(printed);
            print.done(QDialog::Accepted);
        });
        // The template name is given with a leading backslash.
        printing::RunReport(printing::templatePath(QStringLiteral("\\DepartmentRequest.rpt")), {"H", "A", "500"});
        printing::ShowReport(false, QStringLiteral("Withdrawal Request"));
        QCOMPARE(printDialog, QStringLiteral("dlgPrint"));
        QVERIFY(pages > 1);
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {printed});
        QVERIFY(info.waitForFinished());
        // The printed PDF has as many pages as the viewer showed.
        QVERIFY(QString::fromUtf8(info.readAllStandardOutput())
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))));
    }

    // The first zoom, page width, fits the page area once the window is laid out, and follows it when it changes.
    void pageWidthFillsTheViewerAsItShows()
    {
        FixtureServer server;
        hospital(server, {{"500", 3}});
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        std::vector<std::pair<int, int>> widths; // page, page area
        program.runner().queue([&](QDialog& dialog) {
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            auto* pages = dialog.findChild<printing::PagesWidget*>();
            auto* area = dialog.findChild<QScrollArea*>();
            // Width of the pages widget against the scroll area's viewport, once after the window
            // is exposed and once after it is widened by 300.
            widths.emplace_back(pages->width(), area->viewport()->width());
            dialog.resize(dialog.width() + 300, dialog.height());
            QTest::qWait(50);
            widths.emplace_back(pages->width(), area->viewport()->width());
            dialog.reject();
        });
        printing::RunReport(printing::templatePath(QStringLiteral("\\DepartmentRequest.rpt")), {"H", "A", "500"});
        printing::ShowReport(false, QStringLiteral("Withdrawal Request"));
        QCOMPARE(widths.size(), std::size_t(2));
        for (const auto& [page, area] : widths) {
            // The page fits the area, at most 40 pixels narrower.
            QVERIFY2(page <= area && page >= area - 40, qPrintable(QStringLiteral("%1 in %2").arg(page).arg(area)));
            QVERIFY(area > 600);
        }
        // After widening, the page must have grown by more than 200 pixels.
        QVERIFY(widths[1].first > widths[0].first + 200);
    }

    void exportOffersAFileNamedAfterTheDocument()
    {
        FixtureServer server;
        hospital(server, {{"1002", 2}});
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        QString offered;
        program.runner().queue([&](QDialog& dialog) {
            dialog.show();
            // Starts an export from the viewer, which opens a file dialog handled by the next
            // callback.
            static_cast<frmReportViewer&>(dialog).crViewer().exportReport();
            dialog.reject();
        });
        program.runner().queue([&](QDialog& files) {
            // Takes the file name the dialog offers, then rejects it so nothing is written.
            offered = QFileInfo(static_cast<QFileDialog&>(files).selectedFiles().value(0)).fileName();
            files.reject();
        });
        printing::RunReport(printing::templatePath(QStringLiteral("\\DepartmentRequest.rpt")), {"H", "A", "1002"});
        printing::ShowReport(false, QStringLiteral("Withdrawal Request"));
        // The offer is the viewer's caption followed by the document number.
        QCOMPARE(offered, QStringLiteral("Withdrawal Request 1002.pdf"));
    }

    void viewerExportsThePagesItShows()
    {
        FixtureServer server;
        hospital(server, {{"500", 60}});
        RunningProgram program;
        program.start(server.folder(), "1001", "DEMO1234");
        QTemporaryDir folder;
        int pages = 0;
        bool exported = false;
        program.runner().queue([&](QDialog& dialog) {
            dialog.show();
            auto& viewer = static_cast<frmReportViewer&>(dialog).crViewer();
            pages = viewer.pageCount();
            // Moves to the last page before exporting, so the check shows the export holds every
            // page and not only the one shown.
            viewer.showPage(pages - 1);
            QCOMPARE(viewer.currentPage(), pages - 1);
            exported = viewer.exportPdf(folder.filePath(QStringLiteral("out.pdf")));
            dialog.reject();
        });
        printing::RunReport(printing::templatePath(QStringLiteral("\\DepartmentRequest.rpt")), {"H", "A", "500"});
        printing::ShowReport(true, QStringLiteral("Withdrawal Request"));
        // On failure, the message boxes the export showed are printed.
        QVERIFY2(exported, qPrintable(program.prompter().shownTexts().join(QLatin1Char('\n'))));
        QVERIFY(pages > 1);
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {folder.filePath(QStringLiteral("out.pdf"))});
        QVERIFY(info.waitForFinished());
        // The exported PDF has as many pages as the viewer.
        QVERIFY(QString::fromUtf8(info.readAllStandardOutput())
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))));
    }
};

QTEST_MAIN(PrintingTest)
#include "PrintingTest.moc"
