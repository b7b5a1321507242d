#pragma once

#include <cstddef>
#include <string>

// The controller catalogue beside the identification tables: the name each code name is sold
// under and the fixed model lists on which the controller information read depends. Every name
// is a code name of identity/ControllerNames.h, compared as exact text. Identification owns the
// code names and their firmware families; this file owns what is said about the models.

// One code name and its marketing name. Variants of one board share a marketing name.
struct ControllerMarketingRow {
    const char* codeName;
    const char* marketingName;
};

constexpr std::size_t CONTROLLER_MARKETING_ROW_COUNT = 114;

// Every code name identification can give, the generic one included, in no particular order.
extern const ControllerMarketingRow ControllerMarketingRows[CONTROLLER_MARKETING_ROW_COUNT];

// A list of code names of a fixed size.
struct ControllerModelList {
    const char* const* names;
    std::size_t count;

    bool contains(const std::string& name) const;
};

// TURNEL controllers that report themselves as Tulvo HBAs (20 names).
const ControllerModelList& tulvoHbaModels();
// Controllers whose firmware 2.04 must be upgraded before they may be configured (3 names).
const ControllerModelList& firmwareUpgradeModels();
// The controller whose encryption configuration lockout follows its encryption status word.
const char* lockoutCheckModel();
// The controller always reported with video-on-demand supported and enabled.
const char* vodOverrideModel();
// The two models whose stripe-size limits and defaults do not follow their family: the first
// wins over every family, the second applies only where no family rule does.
const char* firstStripeSizeModel();
const char* secondStripeSizeModel();
// Controllers without a cache ratio (2 names).
const ControllerModelList& cacheRatioExemptModels();

// A controller whose surface analysis needs at least this firmware version.
struct SurfaceAnalysisFirmwareRow {
    const char* codeName;
    float minimumVersion;
};

constexpr std::size_t SURFACE_ANALYSIS_FIRMWARE_ROW_COUNT = 7;

extern const SurfaceAnalysisFirmwareRow SurfaceAnalysisFirmwareRows[SURFACE_ANALYSIS_FIRMWARE_ROW_COUNT];

// The one model of that list that also needs firmware 1.22 before its transformation cache may
// exceed 65535 blocks.
const char* largeTransformationCacheModel();

// The recovery question that one-button encryption setup stores on a controller: 255 printable
// characters and a NUL. A controller asking exactly this was set up that way.
extern const char OneButtonSetupQuestion[256];
