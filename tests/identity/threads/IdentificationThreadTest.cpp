#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "identity/ControllerFirmwareFamily.h"
#include "identity/ControllerNameLookup.h"
#include "identity/ControllerNames.h"

namespace Names = Interface::StorageMod::ArrayController;

// Threads that look controllers up at the same time, the first lookup of the process among
// them, all see the complete tables and leave no data race behind.
TEST(IdentificationThreadTest, ConcurrentFirstLookups)
{
    const unsigned int threadCount = 4;
    std::vector<std::string> names(threadCount), families(threadCount);
    std::vector<std::thread> threads;
    for (unsigned int index = 0; index < threadCount; ++index)
        threads.emplace_back([index, &names, &families] {
            for (unsigned int round = 0; round < 50; ++round) {
                names[index] = getControllerName("2416248400", "0");
                families[index] = getControllerFirmwareFamily(Names::ATTR_VALUE_CONTROLLER_NAME_OSWIN_8);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (unsigned int index = 0; index < threadCount; ++index) {
        EXPECT_EQ(Names::ATTR_VALUE_CONTROLLER_NAME_SALDER_8, names[index]);
        EXPECT_EQ(Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSKAVE, families[index]);
    }
}
