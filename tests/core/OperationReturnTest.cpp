/*
 * Checks OperationReturn and the filter result types. OperationReturn starts with one status
 * attribute, and IsSuccess is true only for the exact success value. Plain assignment and Assign
 * replace every attribute, while Merge adds the other's attributes over the existing ones. Results
 * compare equal when they agree on success, whatever else they hold. countAttributes walks a
 * source's attribute map so tests can check exactly how many attributes remain.
 */
#include "core/Device.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/ZOLTMod.h"

#include <gtest/gtest.h>

using Core::Attribute;
using Core::AttributeValue;
using Core::OperationReturn;
namespace Names = Interface::ZOLTMod::OperationReturn;

namespace {

unsigned int countAttributes(const Core::AttributeSource& source)
{
    unsigned int count = 0;
    for (Core::AttributeMap::const_iterator it = source.AttributesBegin(); it != source.AttributesEnd(); ++it)
        ++count;
    return count;
}

} // namespace

TEST(OperationReturn, StartsWithItsStatusAlone)
{
    OperationReturn success;
    EXPECT_TRUE(success.IsSuccess());
    EXPECT_EQ(1u, countAttributes(success));
    EXPECT_EQ(Names::ATTR_VALUE_STATUS_SUCCESS, success.GetAttributeString(Names::ATTR_NAME_STATUS));

    EXPECT_FALSE(OperationReturn(Names::ATTR_VALUE_STATUS_FAILURE).IsSuccess());
    // The status match is case-sensitive, so the lowercase text counts as failure.
    EXPECT_FALSE(OperationReturn("attr_value_status_success").IsSuccess());
    EXPECT_FALSE(OperationReturn("").IsSuccess());
    // An empty status still occupies the status attribute.
    EXPECT_TRUE(OperationReturn("").HasAttribute(Names::ATTR_NAME_STATUS));
}

TEST(OperationReturn, AssignmentReplacesEverythingMergeKeepsTheRest)
{
    OperationReturn failed(Names::ATTR_VALUE_STATUS_FAILURE);
    failed.SetAttribute(Attribute(Names::ATTR_NAME_SCSI_STATUS, AttributeValue("2")));
    OperationReturn assigned(failed);
    // Assignment drops the SCSI status copied from failed, which leaves only the new status.
    assigned = OperationReturn();
    EXPECT_TRUE(assigned.IsSuccess());
    EXPECT_EQ(1u, countAttributes(assigned));

    OperationReturn viaAssign(failed);
    viaAssign.Assign(OperationReturn());
    EXPECT_EQ(1u, countAttributes(viaAssign));

    OperationReturn merged;
    merged.SetAttribute(Attribute("ATTR_NAME_KEPT", AttributeValue("k")));
    // Merge overwrites the status and adds SCSI status, while the attribute set before the merge
    // stays.
    merged.Merge(failed);
    EXPECT_FALSE(merged.IsSuccess());
    EXPECT_EQ("k", merged.GetAttributeString("ATTR_NAME_KEPT"));
    EXPECT_EQ("2", merged.GetAttributeString(Names::ATTR_NAME_SCSI_STATUS));

    // Assigning, merging and assigning a result to itself all leave its two attributes and its
    // failure intact.
    failed = failed;
    failed.Merge(failed);
    failed.Assign(failed);
    EXPECT_EQ(2u, countAttributes(failed));
    EXPECT_FALSE(failed.IsSuccess());
}

TEST(OperationReturn, ResultsCompareBySuccessAlone)
{
    OperationReturn a;
    OperationReturn b;
    b.SetAttribute(Attribute("ATTR_NAME_OTHER", AttributeValue("x")));
    EXPECT_TRUE(a == b);
    // Two different failure statuses compare equal, because only success versus failure is
    // compared.
    EXPECT_TRUE(OperationReturn(Names::ATTR_VALUE_STATUS_FAILURE) ==
                OperationReturn(Names::ATTR_VALUE_STATUS_ARGUMENT_MISSING));
    EXPECT_FALSE(a == OperationReturn(Names::ATTR_VALUE_STATUS_FAILURE));
}

TEST(FilterReturn, RefusalKeepsOneReason)
{
    const char* reasonName = Interface::ZOLTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON;
    Core::FilterReturn verdict;
    EXPECT_TRUE(verdict.available);
    EXPECT_EQ(0u, countAttributes(verdict));
    // setUnavailable returns the verdict, so calls chain; each call replaces the reason, so only
    // SECOND remains.
    verdict.setUnavailable("FIRST").setUnavailable("SECOND");
    EXPECT_FALSE(verdict.available);
    EXPECT_EQ(1u, countAttributes(verdict));
    EXPECT_EQ("SECOND", verdict.GetAttributeString(reasonName));

    Core::FilterReturn takenOver;
    takenOver.SetAttribute(Attribute("ATTR_NAME_OLD", AttributeValue("o")));
    // Assignment replaces the attributes along with the available flag, so ATTR_NAME_OLD is gone.
    takenOver = verdict;
    EXPECT_FALSE(takenOver.available);
    EXPECT_FALSE(takenOver.HasAttribute("ATTR_NAME_OLD"));
    EXPECT_EQ("SECOND", takenOver.GetAttributeString(reasonName));
}

TEST(NullFilter, AcceptsAnythingWithoutAttributes)
{
    Core::NullFilter filter;
    // NullFilter accepts even an empty device pointer, and it adds no attributes.
    Core::FilterReturn verdict = filter.apply(Common::shared_ptr<Core::Device>());
    EXPECT_TRUE(verdict.available);
    EXPECT_EQ(0u, countAttributes(verdict));
}
