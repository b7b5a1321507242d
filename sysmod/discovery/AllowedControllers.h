#pragma once

#include <string>
#include <vector>

namespace Interface {
namespace SysMod {

// The program's allowed-controller setting, which decides which controllers of the family
// the storage-adapter discovery may report as array controllers. The allowed-controller
// operation of the module root stores it here; discovery asks it about every candidate.
class AllowedControllers {
public:
    enum MaskType {
        MASK_DISABLED, // every name not in the list is allowed (the start-up setting)
        MASK_ENABLED,  // exactly the names in the list are allowed
        MASK_OTHER,    // no name is allowed
    };

    // Replaces the mask type and the list of names.
    static void Set(MaskType type, const std::vector<std::string>& names);
    static bool IsAllowed(const std::string& controllerName);
    static MaskType Type() { return sm_type; }
    static const std::vector<std::string>& Names() { return sm_names; }
    // Back to the start-up setting: disabled, with an empty list.
    static void Reset() { Set(MASK_DISABLED, std::vector<std::string>()); }

private:
    static MaskType sm_type;
    static std::vector<std::string> sm_names;
};

} // namespace SysMod
} // namespace Interface
