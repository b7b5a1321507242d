#pragma once

namespace Interface {
namespace SysMod {
namespace Discovery {

// The adapter kind a predicate assigns; value 2 belongs to no driver.
enum EnStorageAdapterType {
    FamilyController = 0,
    AacraidController = 1,
    CsmiHba = 3,
    NvmeDevice = 4,
    GenericAdapter = 5,
};

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
