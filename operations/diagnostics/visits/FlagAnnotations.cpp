/*
 * Applies a flag table row by row. A row whose condition fails is skipped, and a step row runs its
 * own function. Bit and member-meaning rows first look up their member node under the structure,
 * and the last node found is reused while consecutive rows name the same member.
 */
#include "operations/diagnostics/visits/FlagAnnotations.h"

#include "operations/diagnostics/engine/ReadDeviceDiagnosticInfo.h"

#include <cstring>

namespace FlagAnnotations {

namespace {

void applyBit(const NodePtr& member, const Row& row, const Context& context)
{
    // The member is read as one number of its width, so the bit index counts across all its bytes.
    // A state that has no meaning in the row adds no record.
    const bool set = (context.reply.number(row.offset, row.width) >> row.bit & 1) != 0;
    const char* value = set ? row.setValue : row.clearValue;
    if (value != nullptr)
        DiagnosticTree::addBit(member, row.bit, DiagnosticTree::meaning(row.name, value),
                               set ? row.setSeverity : row.clearSeverity);
}

} // namespace

void annotate(const NodePtr& structure, const Context& context, const Row* rows, std::size_t count)
{
    NodePtr member;
    const char* memberName = nullptr;
    for (const Row* row = rows; row != rows + count; ++row) {
        if (row->condition != nullptr && !row->condition(context))
            continue;
        // Steps neither use nor reset the cached member, so a member named both before and after a
        // step is looked up only once.
        if (row->form == STEP) {
            row->step(structure, context);
            continue;
        }
        // Rows of one member usually follow each other: look its node up once for them.
        if (memberName == nullptr || std::strcmp(memberName, row->member) != 0) {
            // Names are compared by their text, so two rows built from equal literals still share
            // one lookup.
            member = Operations::ReadDeviceDiagnosticInfo::findChild(structure, row->member);
            memberName = row->member;
        }
        if (row->form == MEMBER_META)
            DiagnosticTree::annotate(member, DiagnosticTree::meaning(row->name, row->setValue), row->setSeverity);
        else
            applyBit(member, *row, context);
    }
}

} // namespace FlagAnnotations
