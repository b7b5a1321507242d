/*
 * Builds a capability tree listing the RAID levels the owning array controller can create and the
 * stripe sizes each level offers, with a default per level. buildRaidCapability finds the
 * controller, picks a StripeSettings table by controller name and firmware family, and reads three
 * maximum-stripe attributes into RaidFacts. When the RAID 0/1/10 maximum is non-zero, buildLimited
 * derives sizes by doubling from 16 up to the maxima; otherwise buildFixed uses a fixed size list.
 * Both read support flags already stored on the controller, so those must be published before this
 * runs.
 */
#include "core/DeviceFinder.h"
#include "core/vocabulary/Framework.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "identity/ControllerCatalogue.h"
#include "operations/OwningController.h"
#include "operations/info/ControllerBuilders.h"
#include "operations/info/ControllerPublish.h"
#include "schema/ArrayController.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ControllerInfoNames.h"
#include "schema/vocabulary/LogicalDriveNames.h"

#include <vector>

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::ArrayController;
namespace Volume = Interface::StorageMod::LogicalDrive;
namespace Cap = Interface::ZOLTMod::Capability;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

const unsigned SMALLEST_STRIPE = 16;
const unsigned MOST_PARITY_STRIPES = 8; // 16 to 2048

// The stripe-size defaults and limits of one kind of controller.
struct StripeSettings {
    // Default sizes are compared with the decimal text of each offered size, so they must be plain
    // digits; a default that is not offered leaves that level without a marked default.
    const char* d0;
    const char* d1;
    const char* d10;
    const char* d5;
    const char* d50;
    const char* d6;
    const char* d60;
    unsigned cap;  // the largest size the limited tree offers for RAID 0, 1 and 10
    bool wide;     // the fixed tree offers 256 and 512 for the parity levels
};

const StripeSettings FIRST_MODEL = {"256", "256", "256", "128", "32", "32", "32", 512, true};
const StripeSettings PRASK_GOVEN = {"512", "512", "512", "128", "32", "128", "32", 512, true};
const StripeSettings FELLOK = {"512", "512", "512", "512", "512", "512", "512", 512, true};
const StripeSettings LARGE_STRIPES = {"512", "512", "512", "512", "512", "512", "512", 2048, true};
const StripeSettings MIDDLE_FAMILIES = {"256", "256", "256", "128", "32", "32", "32", 512, true};
const StripeSettings SECOND_MODEL = {"256", "256", "256", "128", "32", "32", "32", 512, true};
// OTHERS is the only table with wide false, so its fixed tree offers only 16 to 128 for the parity
// levels.
const StripeSettings OTHERS = {"256", "256", "256", "32", "32", "32", "32", 512, false};

// Exact text comparison; an empty or unlisted family matches nothing.
bool isOneOf(const std::string& family, std::initializer_list<const char*> families)
{
    for (const char* known : families)
        if (family == known)
            return true;
    return false;
}

// The first model wins over every family; the second only where no family rule applies.
const StripeSettings& settingsOf(const std::string& name, const std::string& family)
{
    // For example, a controller named secondStripeSizeModel() in the FELLOK family gets FELLOK,
    // and only outside every listed family does it get SECOND_MODEL.
    if (name == firstStripeSizeModel())
        return FIRST_MODEL;
    if (isOneOf(family, {Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PRASK, Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GOVEN}))
        return PRASK_GOVEN;
    if (family == Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_FELLOK)
        return FELLOK;
    if (isOneOf(family, {Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ASTRIV, Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BRELLIX,
                         Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL}))
        return LARGE_STRIPES;
    if (isOneOf(family, {Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VOLKEN, Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_NDX_ZUBIN,
                         Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSKAVE}))
        return MIDDLE_FAMILIES;
    if (name == secondStripeSizeModel())
        return SECOND_MODEL;
    return OTHERS;
}

// A maximum counts only as the 16-bit number the feature builder publishes.
unsigned maximumOf(const Core::Device& controller, const char* name)
{
    // When GetAs yields no unsigned short, the maximum counts as 0; for RAID 0/1/10 that selects
    // the fixed tree.
    const Core::AttributeValue value = controller.GetAttribute(name);
    const unsigned short* held = value.GetAs<unsigned short>();
    return held ? *held : 0;
}

// A string-typed, single-choice, closed-range class; level instances and stripe classes hang below
// it.
CapabilityPtr classOf(const char* attribute)
{
    return CapabilityPtr(new CapabilityClass(attribute, Cap::ATTR_VALUE_INSTANCE_TYPE_STRING, Cap::ATTR_VALUE_CARDINALITY_SINGLE,
                                             Cap::ATTR_VALUE_ACTION_NONE, Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
}

CapabilityPtr instanceOf(const Core::AttributeValue& value, bool isDefault)
{
    return CapabilityPtr(new CapabilityInstance(value, isDefault, false));
}

// Sizes from 16 doubling while within the bound, never more than `most` of them.
std::vector<unsigned> doubling(unsigned bound, unsigned most)
{
    std::vector<unsigned> sizes;
    for (unsigned size = SMALLEST_STRIPE; size <= bound && sizes.size() < most; size *= 2)
        sizes.push_back(size);
    return sizes;
}

// Sizes are stored as unsigned numbers, unlike fixedSizes, which stores texts; the default is
// found by matching decimal text.
CapabilityPtr limitedSizes(const std::vector<unsigned>& sizes, const char* defaultSize)
{
    CapabilityPtr stripes = classOf(Volume::ATTR_NAME_STRIPE_SIZE);
    for (unsigned size : sizes)
        stripes->AddCapability(instanceOf(static_cast<unsigned int>(size), std::to_string(size) == defaultSize));
    return stripes;
}

// Without wide, the loop breaks at 256, so 512 is dropped as well and the sizes stop at 128.
CapabilityPtr fixedSizes(bool wide, const char* defaultSize)
{
    CapabilityPtr stripes = classOf(Volume::ATTR_NAME_STRIPE_SIZE);
    const char* const sizes[] = {"16", "32", "64", "128", "256", "512"};
    for (const char* size : sizes) {
        if (!wide && (std::string(size) == "256" || std::string(size) == "512"))
            break;
        stripes->AddCapability(instanceOf(size, std::string(size) == defaultSize));
    }
    return stripes;
}

// The inputs the tree is built from.
struct RaidFacts {
    // Refers to one of the static tables above, so it outlives every RaidFacts. Each maximum below
    // is 0 when its attribute is absent.
    const StripeSettings& settings;
    unsigned r01;
    unsigned r45;
    unsigned r6;
    bool raid5;
    bool tripleMirror;
};

bool flagIsTrue(const Core::Device& controller, const char* name)
{
    return ControllerPublish::isFlagTrue(controller, name);
}

// Each call gets its own stripe class, because the callers build a new one per level instead of
// sharing one node.
void addLevel(const CapabilityPtr& raid, const char* level, const CapabilityPtr& stripes)
{
    CapabilityPtr instance = instanceOf(level, false);
    raid->AddCapability(instance);
    instance->AddCapability(stripes);
}

void buildLimited(const CapabilityPtr& raid, const Core::Device& controller, const RaidFacts& facts)
{
    const StripeSettings& s = facts.settings;
    // Mirror levels are bounded by the smaller of r01 and cap, and ~0u removes the count limit.
    // For example, r01 1024 with cap 512 gives 16 to 512; with LARGE_STRIPES' cap of 2048 it gives
    // 16 to 1024.
    const std::vector<unsigned> mirror = doubling(facts.r01 < s.cap ? facts.r01 : s.cap, ~0u);
    addLevel(raid, Volume::ATTR_VALUE_RAID_0, limitedSizes(mirror, s.d0));
    addLevel(raid, Volume::ATTR_VALUE_RAID_1, limitedSizes(mirror, s.d1));
    // The triple-mirror levels reuse the RAID 1 and RAID 10 sizes and defaults.
    if (facts.tripleMirror)
        addLevel(raid, Volume::ATTR_VALUE_RAID_1KXM, limitedSizes(mirror, s.d1));
    addLevel(raid, Volume::ATTR_VALUE_RAID_10, limitedSizes(mirror, s.d10));
    if (facts.tripleMirror)
        addLevel(raid, Volume::ATTR_VALUE_RAID_10KXM, limitedSizes(mirror, s.d10));
    // Without RAID 5 support no parity level is offered, even when the RAID 6, 50 or 60 flags are
    // true.
    if (!facts.raid5)
        return;
    // Parity maxima are not clipped by cap but are limited to eight sizes; r45 of 0 still adds
    // RAID 5, with no sizes.
    addLevel(raid, Volume::ATTR_VALUE_RAID_5, limitedSizes(doubling(facts.r45, MOST_PARITY_STRIPES), s.d5));
    if (flagIsTrue(controller, Names::ATTR_NAME_IS_QDG_SUPPORTED))
        addLevel(raid, Volume::ATTR_VALUE_RAID_6, limitedSizes(doubling(facts.r6, MOST_PARITY_STRIPES), s.d6));
    // Here RAID 50 and 60 each have their own enable flag, whereas buildFixed adds both together
    // under MPG_SUPPORTED.
    if (flagIsTrue(controller, Names::ATTR_NAME_RAID_50_ENABLED))
        addLevel(raid, Volume::ATTR_VALUE_RAID_50, limitedSizes(doubling(facts.r45, MOST_PARITY_STRIPES), s.d50));
    if (flagIsTrue(controller, Names::ATTR_NAME_RAID_60_ENABLED))
        addLevel(raid, Volume::ATTR_VALUE_RAID_60, limitedSizes(doubling(facts.r6, MOST_PARITY_STRIPES), s.d60));
}

void buildFixed(const CapabilityPtr& raid, const Core::Device& controller, const RaidFacts& facts)
{
    const StripeSettings& s = facts.settings;
    // Mirror levels always get 16 to 512, whatever wide says.
    addLevel(raid, Volume::ATTR_VALUE_RAID_0, fixedSizes(true, s.d0));
    addLevel(raid, Volume::ATTR_VALUE_RAID_1, fixedSizes(true, s.d1));
    addLevel(raid, Volume::ATTR_VALUE_RAID_10, fixedSizes(true, s.d10));
    if (!facts.raid5)
        return;
    addLevel(raid, Volume::ATTR_VALUE_RAID_5, fixedSizes(s.wide, s.d5));
    if (flagIsTrue(controller, Names::ATTR_NAME_IS_QDG_SUPPORTED))
        addLevel(raid, Volume::ATTR_VALUE_RAID_6, fixedSizes(s.wide, s.d6));
    if (flagIsTrue(controller, Names::ATTR_NAME_MPG_SUPPORTED)) {
        addLevel(raid, Volume::ATTR_VALUE_RAID_50, fixedSizes(s.wide, s.d50));
        addLevel(raid, Volume::ATTR_VALUE_RAID_60, fixedSizes(s.wide, s.d60));
    }
}

// Null when the device has no owning controller; otherwise the first array controller found
// searching down from the owner, which may also be null.
Common::shared_ptr<Core::Device> arrayControllerOf(const Common::shared_ptr<Core::Device>& device)
{
    const Common::shared_ptr<Core::Device> owner = getOwningController(device);
    if (!owner)
        return owner;
    Core::DeviceFinder finder(owner);
    finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Names::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

} // namespace

// A root is always returned; it stays empty when no array controller is found or the device found
// is not a Schema::ArrayController.
CapabilityPtr buildRaidCapability(const Common::shared_ptr<Core::Device>& device)
{
    CapabilityPtr root(new Core::Capability());
    const Common::shared_ptr<Core::Device> found = arrayControllerOf(device);
    const Schema::ArrayController* controller = dynamic_cast<const Schema::ArrayController*>(found.get());
    if (!controller)
        return root;
    const std::string name = controller->GetAttributeString(Names::ATTR_NAME_CONTROLLER_NAME);
    const std::string family = controller->GetAttributeString(Names::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY);
    const RaidFacts facts{settingsOf(name, family), maximumOf(*controller, Names::ATTR_NAME_RAID_01_STRIPE_SIZE),
                          maximumOf(*controller, Names::ATTR_NAME_RAID_45_STRIPE_SIZE),
                          maximumOf(*controller, Names::ATTR_NAME_RAID_6_STRIPE_SIZE), controller->IsRaid5Supported(),
                          controller->IsTripleMirrorSupported()};
    CapabilityPtr raid = classOf(Volume::ATTR_NAME_RAID);
    root->AddCapability(raid);
    // r01 alone chooses the tree for every level: with r01 at 0, non-zero parity maxima are
    // ignored and fixed lists are used.
    if (facts.r01 != 0)
        buildLimited(raid, *controller, facts);
    else
        buildFixed(raid, *controller, facts);
    return root;
}

} // namespace Operations
