/*
 * Holds the controller code names' marketing names and the fixed lists and single names that
 * controller-specific checks compare against. A board's variant builds (PLUS, LITE, EDGE) share
 * the base model's marketing name, and the generic name maps to the family word alone. Lists are
 * function-local statics built once on first call from a static array through listOf, and
 * ControllerModelList::contains searches one by string comparison.
 */
#include "identity/ControllerCatalogue.h"

#include "identity/ControllerNames.h"

namespace {

namespace Names = Interface::StorageMod::ArrayController;

// N is deduced from the array's type, so a list's count always matches its array.
template <std::size_t N>
ControllerModelList listOf(const char* const (&names)[N])
{
    return ControllerModelList{names, N};
}

} // namespace

// A board sold in a plain and a variant build keeps one name for both. The code name that only the
// PCI-identified table gives is named nowhere else and takes the family word.
const ControllerMarketingRow ControllerMarketingRows[CONTROLLER_MARKETING_ROW_COUNT] = {
    {Names::ATTR_VALUE_CONTROLLER_NAME_GENERIC, "Veltra Controller"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_KESTRIN_2, "Veltra Kestrin 2"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_KESTRIN_4, "Veltra Kestrin 4"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_KESTRIN_4_PLUS, "Veltra Kestrin 4"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_KESTRIN_8, "Veltra Kestrin 8"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_KESTRIN_8_PLUS, "Veltra Kestrin 8"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_KESTRIN_16, "Veltra Kestrin 16"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_KESTRIN_16_PLUS, "Veltra Kestrin 16"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_KESTRIN_24, "Veltra Kestrin 24"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_MORVAN_2, "Veltra Morvan 2"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_MORVAN_4, "Veltra Morvan 4"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_MORVAN_8, "Veltra Morvan 8"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_MORVAN_16, "Veltra Morvan 16"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_SALDER_2, "Veltra Salder 2"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_SALDER_4, "Veltra Salder 4"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_SALDER_8, "Veltra Salder 8"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_SALDER_16, "Veltra Salder 16"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_SALDER_24, "Veltra Salder 24"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_TAVRIN_2, "Veltra Tavrin 2"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_TAVRIN_4, "Veltra Tavrin 4"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_TAVRIN_8, "Veltra Tavrin 8"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_TAVRIN_16, "Veltra Tavrin 16"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_TAVRIN_24, "Veltra Tavrin 24"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_QUORREL_2, "Veltra Quorrel 2"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_QUORREL_4, "Veltra Quorrel 4"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_QUORREL_8, "Veltra Quorrel 8"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_QUORREL_8_LITE, "Veltra Quorrel 8"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_LINDAVE_2, "Veltra Lindave 2"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_LINDAVE_4, "Veltra Lindave 4"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_LINDAVE_8, "Veltra Lindave 8"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_LINDAVE_16, "Veltra Lindave 16"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_NORDIVE_2, "Veltra Nordive 2"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_NORDIVE_4, "Veltra Nordive 4"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_NORDIVE_8, "Veltra Nordive 8"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_NORDIVE_8_LITE, "Veltra Nordive 8"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_NORDIVE_16, "Veltra Nordive 16"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_NORDIVE_16_PLUS, "Veltra Nordive 16"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_ELMARCH_2, "Veltra Elmarch 2"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_ELMARCH_4, "Veltra Elmarch 4"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_ELMARCH_4_EDGE, "Veltra Elmarch 4"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_ELMARCH_8, "Veltra Elmarch 8"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_ELMARCH_8_EDGE, "Veltra Elmarch 8"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_ELMARCH_16, "Veltra Elmarch 16"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_ELMARCH_16_EDGE, "Veltra Elmarch 16"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_ELMARCH_24, "Veltra Elmarch 24"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_RUSKARD_4, "Veltra Ruskard 4"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_RUSKARD_8, "Veltra Ruskard 8"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_RUSKARD_16, "Veltra Ruskard 16"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_BRANVOR_2, "Veltra Branvor 2"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_BRANVOR_4, "Veltra Branvor 4"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_BRANVOR_8, "Veltra Branvor 8"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_BRANVOR_8_LITE, "Veltra Branvor 8"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_BRANVOR_16, "Veltra Branvor 16"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_BRANVOR_24, "Veltra Branvor 24"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_CELMIRE_2, "Veltra Celmire 2"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_CELMIRE_4, "Veltra Celmire 4"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_CELMIRE_8, "Veltra Celmire 8"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_CELMIRE_16, "Veltra Celmire 16"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_ASKELD_2, "Veltra Askeld 2"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_ASKELD_4, "Veltra Askeld 4"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_ASKELD_8, "Veltra Askeld 8"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_ASKELD_16, "Veltra Askeld 16"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_DORVIN_2, "Veltra Dorvin 2"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_DORVIN_4, "Veltra Dorvin 4"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_DORVIN_8, "Veltra Dorvin 8"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_DORVIN_16, "Veltra Dorvin 16"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_FENWARD_2, "Veltra Fenward 2"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_FENWARD_4, "Veltra Fenward 4"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_FENWARD_8, "Veltra Fenward 8"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_GALMER_4, "Veltra Galmer 4"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_GALMER_8, "Veltra Galmer 8"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_GALMER_16, "Veltra Galmer 16"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_PELLOW_2, "Veltra Pellow 2"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_PELLOW_4, "Veltra Pellow 4"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_PELLOW_8, "Veltra Pellow 8"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_PELLOW_16, "Veltra Pellow 16"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_HARTUN_2, "Veltra Hartun 2"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_HARTUN_4, "Veltra Hartun 4"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_HARTUN_8, "Veltra Hartun 8"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_HARTUN_16, "Veltra Hartun 16"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_HARTUN_24, "Veltra Hartun 24"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_GORSEL_2, "Veltra Gorsel 2"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_GORSEL_4, "Veltra Gorsel 4"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_GORSEL_8, "Veltra Gorsel 8"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_IVALT_2, "Veltra Ivalt 2"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_IVALT_4, "Veltra Ivalt 4"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_IVALT_8, "Veltra Ivalt 8"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_IVALT_16, "Veltra Ivalt 16"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_OSTRAN_2, "Veltra Ostran 2"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_OSTRAN_4, "Veltra Ostran 4"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_OSTRAN_8, "Veltra Ostran 8"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_OSTRAN_16, "Veltra Ostran 16"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_JUNDEL_4, "Veltra Jundel 4"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_JUNDEL_8, "Veltra Jundel 8"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_JUNDEL_16, "Veltra Jundel 16"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_VARNOCK_2, "Veltra Varnock 2"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_VARNOCK_4, "Veltra Varnock 4"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_VARNOCK_8, "Veltra Varnock 8"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_VARNOCK_16, "Veltra Varnock 16"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_VARNOCK_24, "Veltra Varnock 24"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_VARNOCK_32, "Veltra Varnock 32"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_ZEPHRAN_2, "Veltra Zephran 2"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_ZEPHRAN_4, "Veltra Zephran 4"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_ZEPHRAN_8, "Veltra Zephran 8"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_ZEPHRAN_16, "Veltra Zephran 16"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_NYLDOR_2, "Veltra Nyldor 2"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_NYLDOR_4, "Veltra Nyldor 4"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_NYLDOR_8, "Veltra Nyldor 8"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_NYLDOR_16, "Veltra Nyldor 16"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_NYLDOR_24, "Veltra Nyldor 24"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_OSWIN_4, "Veltra Oswin 4"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_OSWIN_8, "Veltra Oswin 8"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_SARVEL_1, "Veltra Sarvel 1"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_SOFTWARE_RAID, "Veltra Software RAID"},
};

bool ControllerModelList::contains(const std::string& name) const
{
    // A linear scan comparing contents, not pointers; an empty list finds nothing.
    for (std::size_t i = 0; i < count; ++i)
        if (name == names[i])
            return true;
    return false;
}

const ControllerModelList& tulvoHbaModels()
{
    static const char* const names[] = {
        Names::ATTR_VALUE_CONTROLLER_NAME_ELMARCH_2,      Names::ATTR_VALUE_CONTROLLER_NAME_ELMARCH_4,
        Names::ATTR_VALUE_CONTROLLER_NAME_ELMARCH_4_EDGE, Names::ATTR_VALUE_CONTROLLER_NAME_ELMARCH_8,
        Names::ATTR_VALUE_CONTROLLER_NAME_ELMARCH_8_EDGE, Names::ATTR_VALUE_CONTROLLER_NAME_ELMARCH_16,
        Names::ATTR_VALUE_CONTROLLER_NAME_ELMARCH_16_EDGE, Names::ATTR_VALUE_CONTROLLER_NAME_ELMARCH_24,
        Names::ATTR_VALUE_CONTROLLER_NAME_NORDIVE_2,      Names::ATTR_VALUE_CONTROLLER_NAME_NORDIVE_4,
        Names::ATTR_VALUE_CONTROLLER_NAME_NORDIVE_8,      Names::ATTR_VALUE_CONTROLLER_NAME_NORDIVE_8_LITE,
        Names::ATTR_VALUE_CONTROLLER_NAME_NORDIVE_16,     Names::ATTR_VALUE_CONTROLLER_NAME_NORDIVE_16_PLUS,
        Names::ATTR_VALUE_CONTROLLER_NAME_LINDAVE_2,      Names::ATTR_VALUE_CONTROLLER_NAME_LINDAVE_4,
        Names::ATTR_VALUE_CONTROLLER_NAME_LINDAVE_8,      Names::ATTR_VALUE_CONTROLLER_NAME_LINDAVE_16,
        Names::ATTR_VALUE_CONTROLLER_NAME_RUSKARD_4,      Names::ATTR_VALUE_CONTROLLER_NAME_RUSKARD_8,
    };
    // Initialised once, on the first call, and returned by reference; the array it points to lives
    // for the whole program.
    static const ControllerModelList list = listOf(names);
    return list;
}

const ControllerModelList& firmwareUpgradeModels()
{
    static const char* const names[] = {
        Names::ATTR_VALUE_CONTROLLER_NAME_VARNOCK_2,
        Names::ATTR_VALUE_CONTROLLER_NAME_VARNOCK_4,
        Names::ATTR_VALUE_CONTROLLER_NAME_VARNOCK_8,
    };
    static const ControllerModelList list = listOf(names);
    return list;
}

const char* lockoutCheckModel()
{
    // The name is returned directly rather than as a list, so callers compare against one model
    // only.
    return Names::ATTR_VALUE_CONTROLLER_NAME_BRANVOR_24;
}

const char* vodOverrideModel()
{
    return Names::ATTR_VALUE_CONTROLLER_NAME_OSWIN_8;
}

const char* firstStripeSizeModel()
{
    return Names::ATTR_VALUE_CONTROLLER_NAME_MORVAN_16;
}

const char* secondStripeSizeModel()
{
    return Names::ATTR_VALUE_CONTROLLER_NAME_SARVEL_1;
}

const ControllerModelList& cacheRatioExemptModels()
{
    static const char* const names[] = {
        Names::ATTR_VALUE_CONTROLLER_NAME_JUNDEL_4,
        Names::ATTR_VALUE_CONTROLLER_NAME_JUNDEL_8,
    };
    static const ControllerModelList list = listOf(names);
    return list;
}

// Each row pairs a code name with a float; several names share one value, and code names not
// listed have no row.
const SurfaceAnalysisFirmwareRow SurfaceAnalysisFirmwareRows[SURFACE_ANALYSIS_FIRMWARE_ROW_COUNT] = {
    {Names::ATTR_VALUE_CONTROLLER_NAME_OSTRAN_2, 1.74f},
    {Names::ATTR_VALUE_CONTROLLER_NAME_OSTRAN_4, 1.74f},
    {Names::ATTR_VALUE_CONTROLLER_NAME_PELLOW_2, 5.18f},
    {Names::ATTR_VALUE_CONTROLLER_NAME_PELLOW_4, 5.18f},
    {Names::ATTR_VALUE_CONTROLLER_NAME_PELLOW_8, 5.18f},
    {Names::ATTR_VALUE_CONTROLLER_NAME_PELLOW_16, 5.18f},
    {Names::ATTR_VALUE_CONTROLLER_NAME_GORSEL_8, 2.02f},
};

const char* largeTransformationCacheModel()
{
    return Names::ATTR_VALUE_CONTROLLER_NAME_GORSEL_8;
}

// The array is zero-filled after the text, and the literal with its terminator must fit in 256
// bytes for the initialisation to compile.
const char OneButtonSetupQuestion[256] =
    "Veltra one-button encryption setup stored this recovery question on the controller; no person chose it. "
    "Run the encryption setup again from the configuration tools to replace it with a question and answer of your own "
    "before relying upon password recovery.";
