/*
 * Builds each visit's starting point: a success result and a diagnostic root node typed with the
 * visit's kind and associated with the device's unique id. The root is added to the result
 * immediately, so the result already carries it before the visit appends anything.
 */
#include "operations/diagnostics/visits/VisitFrame.h"

#include "core/vocabulary/DiagnosticMod.h"
#include "core/vocabulary/ZOLTMod.h"

DiagnosticVisitFrame::DiagnosticVisitFrame(Core::Device& device, const char* kind)
    : result(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS)
{
    namespace Tree = Interface::DiagnosticMod::AttributeComposite;
    Core::AttributeMap map;
    map[Interface::ZOLTMod::Device::ATTR_NAME_TYPE] = DiagnosticTree::constantText(kind);
    map[Tree::ATTR_NAME_ASSOCIATION] = Core::AttributeValue(makeUniqueIdAssociation(device));
    root = DiagnosticTree::newNode(Tree::ATTR_NAME_DIAGNOSTIC_DATA, map);
    result.addAttribute(Core::Attribute(Tree::ATTR_NAME_DIAGNOSTIC_DATA, Core::AttributeValue(root)), false);
}
