// Acknowledges a range of transfers as the acknowledgement screen does, answering Yes to every question: the
// tagged items and kits into pieces, then the header. Prints how many headers it posted. Used by the concurrency
// test only.
#include "db/Error.h"
#include "db/embedded/EmbeddedConnection.h"
#include "receiving/Posting.h"

#include <iostream>
#include <string>

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::cerr << "usage: acknowledge_helper SERVER-FOLDER FIRST-RECORD LAST-RECORD\n";
        return 2;
    }
    try {
        db::embedded::EmbeddedConnection connection(argv[1]);
        const receiving::Acknowledger user{"1001", "", "DEMO"};
        int posted = 0;
        for (int record = std::stoi(argv[2]); record <= std::stoi(argv[3]); ++record) {
            if (receiving::postTransfer(connection, std::to_string(record), {true, true}, user).result
                == receiving::HeaderPosting::Posted)
                ++posted;
        }
        std::cout << posted << std::endl;
        return 0;
    } catch (const db::Error& error) {
        std::cerr << error.what() << std::endl;
        return 1;
    }
}
