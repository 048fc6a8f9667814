// strays.cpp - a library for the name check's own test: names it must
// flag beside symbols it must let through (check_names_test.sh).
#include <typeinfo>

// Flagged: a global function, and a global class's vtable, typeinfo and
// members.
void StrayCall() {}

struct StrayClass {
    virtual ~StrayClass();
};
StrayClass::~StrayClass() = default;

// Let through: names in namespace dialogkit, an allowed name, and the
// typeinfo of a function type (what clang's function sanitizer emits for
// every function it checks; here asked for by typeid).
namespace dialogkit {
void InsideCall() {}
const std::type_info& FunctionTypeInfo() {
    return typeid(void(short, StrayClass&));
}
} // namespace dialogkit

void RedrawAll() {}
