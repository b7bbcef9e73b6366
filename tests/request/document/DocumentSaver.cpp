// Saves new requests on a server folder, as one workstation would, and prints each document number drawn; at the end
// it tells on stderr how long its saves waited. The concurrency test runs several at once. Arguments: folder, how
// many requests.
#include "app/AppState.h"
#include "app/HospitalInfo.h"
#include "app/SettingsStore.h"
#include "request/document/RequestStore.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>

namespace {

/** How the saves went: the longest (from the first press of SAVE to the save that held) and how many were refused
 *  because another program held the write lock past the server's wait. */
struct Waits {
    std::chrono::steady_clock::duration longest{};
    int refused = 0;
};

/** Saves, and saves again when the other savers held the folder's write lock past the server's wait: that save was
 *  refused whole, and a person would press SAVE again. Which saver waits longest is up to the machine's load; what
 *  the test looks at is that no number is drawn twice and no line is lost. */
std::string saveAsAPersonWould(const request::document::RequestDocument& document, Waits& waits)
{
    const auto pressed = std::chrono::steady_clock::now();
    for (int tries = 1;; ++tries) {
        try {
            std::string number = request::document::saveRequest(document, {}).documentNumber;
            waits.longest = std::max(waits.longest, std::chrono::steady_clock::now() - pressed);
            return number;
        } catch (const std::exception& error) {
            if (tries == 20 || std::string(error.what()).find("database is locked") == std::string::npos)
                throw;
            ++waits.refused;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 3)
        return 2;
    QTemporaryDir settings;
    app::useSettingsFile(settings.filePath("settings.ini"));
    app::state().CurrentUser = std::make_unique<Tavrin_User::clsCurrentUser>();
    app::state().CurrentUser->PasswordDeptCode = "4";
    const QString refused = app::state().CurrentUser->attemptLogin({argv[1], "0001", "demo", "", ""});
    if (!refused.isEmpty()) {
        std::cerr << refused.toStdString() << "\n";
        return 1;
    }
    try {
        modInventory::LoadHospitalInfo();
        const int count = std::stoi(argv[2]);
        Waits waits;
        for (int i = 0; i < count; ++i) {
            request::document::RequestDocument document;
            document.locationId = "20";
            document.targetLocationId = "30";
            document.remarks = "STANDING ORDER";
            for (const char* item : {"1001", "1002", "1003"})
                document.lines.push_back(
                    {item, "ITEM", "", std::to_string(i + 1), "1.25", "", "Y", "N", "", "", std::nullopt});
            std::cout << saveAsAPersonWould(document, waits) << std::endl;
        }
        std::cerr << count << " saves, " << waits.refused << " refused for the lock and saved again, the longest "
                  << std::chrono::duration_cast<std::chrono::milliseconds>(waits.longest).count() << " ms\n";
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    app::resetState();
    return 0;
}
