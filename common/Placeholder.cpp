// Removed once the library has sources of its own.
namespace Common { void qv_placeholder() {} }
