/*
 * Builds parameter records and checks interface descriptions built from them. The builder
 * functions fill one TParam each, setting only the fields that differ from the struct's defaults.
 * DescriptionProblems then compares each method's place in the list with the vtable slot taken
 * from its C++ declaration, and checks that the parameter indexes point at parameters of the right
 * kind.
 */
#include "com/InterfaceDescription.h"

namespace com {

// Recurses down the Base chain and adds up the method counts. A base that starts at slot 3 and
// lists 5 methods puts the first own method at 3 + 5 = 8; without a base the result is 0.
size_t TInterfaceDescription::FirstSlot() const {
    return Base ? Base->FirstSlot() + Base->Methods.size() : 0;
}

TParam In(const char* name, TParamKind kind, const char* type) {
    return TParam{name, TDirection::In, kind, type};
}

TParam InArray(const char* name, TParamKind kind, int sizeParam, const char* type) {
    TParam p{name, TDirection::In, kind, type};
    p.IsArray = true;
    p.SizeParam = sizeParam;
    return p;
}

TParam Out(const char* name, TParamKind kind, const char* type) {
    return TParam{name, TDirection::Out, kind, type};
}

TParam InOut(const char* name, TParamKind kind, const char* type) {
    return TParam{name, TDirection::InOut, kind, type};
}

TParam OutTask(const char* name, TParamKind kind, const char* type) {
    TParam p{name, TDirection::Out, kind, type};
    p.Memory = TOutMemory::TaskAllocator;
    return p;
}

TParam OutTaskArray(const char* name, TParamKind kind, int sizeParam, const char* type) {
    TParam p = OutTask(name, kind, type);
    p.IsArray = true;
    p.SizeParam = sizeParam;
    return p;
}

TParam OutInterface(const char* name, int iidParam, const char* type) {
    TParam p{name, TDirection::Out, TParamKind::Interface, type};
    p.IidParam = iidParam;
    p.Memory = TOutMemory::Interface;
    return p;
}

}  // namespace com

namespace com {

std::vector<std::string> DescriptionProblems(const TInterfaceDescription& d) {
    std::vector<std::string> problems;
    auto note = [&](const TMethodDescription& m, const std::string& what) {
        problems.push_back(std::string(d.Name) + "::" + m.Name + ": " + what);
    };
    for (size_t i = 0; i < d.Methods.size(); ++i) {
        const auto& m = d.Methods[i];
        // The expected slot is the position in Methods plus the slots of the bases, so one omitted
        // or swapped method shows up here and shifts those after it.
        if (m.Slot != d.FirstSlot() + i)
            note(m, "described at slot " + std::to_string(d.FirstSlot() + i) + ", declared at slot " +
                        std::to_string(m.Slot));
        if (m.Params.size() != m.Arity)
            note(m, std::to_string(m.Params.size()) + " parameters described, " + std::to_string(m.Arity) +
                        " declared");
        for (const auto& p : m.Params) {
            // Rejects negative indexes before the cast to size_t, so an array left with the
            // default SizeParam of -1 is reported.
            auto scalarAt = [&](int index) {
                return index >= 0 && size_t(index) < m.Params.size() &&
                       m.Params[size_t(index)].Kind == TParamKind::Scalar;
            };
            if (p.IsArray && !scalarAt(p.SizeParam)) note(m, std::string(p.Name) + ": no count parameter");
            // A negative FilledParam or IidParam means the parameter has none, so these two are
            // checked only when set.
            if (p.FilledParam >= 0 && !scalarAt(p.FilledParam))
                note(m, std::string(p.Name) + ": no filled-count parameter");
            if (p.IidParam >= 0 && (size_t(p.IidParam) >= m.Params.size() ||
                                    m.Params[size_t(p.IidParam)].Kind != TParamKind::Guid))
                note(m, std::string(p.Name) + ": no IID parameter");
            if (p.Direction == TDirection::In && p.Memory != TOutMemory::Caller)
                note(m, std::string(p.Name) + ": an in parameter with out memory");
        }
    }
    return problems;
}

}  // namespace com
