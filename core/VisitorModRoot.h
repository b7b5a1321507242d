#pragma once

namespace Core {
class OperationReturn;
}

namespace Schema {

class ModRoot;

// The module root's interface has no virtual destructor; operations are never deleted
// through it, which the protected destructor enforces.
class VisitorModRoot {
public:
    virtual Core::OperationReturn visit(ModRoot& root) = 0;

protected:
    ~VisitorModRoot() = default;
};

} // namespace Schema
