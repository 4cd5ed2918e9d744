// Writes the proxies and stubs of every described interface as C++: a
// proxy class per interface whose methods pass pointers to their
// arguments to the transport, a stub that calls the method of a slot, the
// shapes of the parameters, and static assertions that each description
// fits its declaration (arity, kind, direction, memory, structure names).
// Run at build time; a description that does not hold stops the build.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "com/InterfaceDescription.h"

namespace {

using namespace com;

const char* KindName(TParamKind kind) {
    switch (kind) {
        case TParamKind::Scalar: return "Scalar";
        case TParamKind::Guid: return "Guid";
        case TParamKind::Text: return "Text";
        case TParamKind::Variant: return "Variant";
        case TParamKind::Struct: return "Struct";
        case TParamKind::Interface: return "Interface";
    }
    return "Scalar";
}

const char* DirectionName(TDirection direction) {
    switch (direction) {
        case TDirection::In: return "In";
        case TDirection::Out: return "Out";
        case TDirection::InOut: return "InOut";
    }
    return "In";
}

const char* MemoryName(TOutMemory memory) {
    switch (memory) {
        case TOutMemory::Caller: return "Caller";
        case TOutMemory::TaskAllocator: return "TaskAllocator";
        case TOutMemory::Interface: return "Interface";
    }
    return "Caller";
}

// Every method of an interface with its bases, in slot order.
void CollectMethods(const TInterfaceDescription& d, std::vector<const TMethodDescription*>& out,
                    std::vector<const TInterfaceDescription*>& owners) {
    if (d.Base) CollectMethods(*d.Base, out, owners);
    for (const auto& m : d.Methods) {
        out.push_back(&m);
        owners.push_back(&d);
    }
}

std::string Member(const TInterfaceDescription& owner, const TMethodDescription& m) {
    return std::string("&") + owner.Name + "::" + m.Name;
}

void WriteInterface(std::ostream& o, const TInterfaceDescription& d) {
    std::vector<const TMethodDescription*> methods;
    std::vector<const TInterfaceDescription*> owners;
    CollectMethods(d, methods, owners);
    const std::string name = d.Name;

    // The checks of the description against the declaration.
    for (size_t s = 0; s < methods.size(); ++s) {
        const auto& m = *methods[s];
        const std::string member = Member(*owners[s], m);
        o << "static_assert(ArityOf<" << member << "> == " << m.Params.size() << ", \"" << name << "::" << m.Name
          << ": the description's parameter count is not the declaration's\");\n";
        for (size_t i = 0; i < m.Params.size(); ++i) {
            const auto& p = m.Params[i];
            o << "static_assert(Fits<ArgT<" << member << ", " << i << ">>(TParamKind::" << KindName(p.Kind)
              << ", TDirection::" << DirectionName(p.Direction) << ", TOutMemory::" << MemoryName(p.Memory) << ", "
              << (p.IsArray ? "true" : "false") << ", \"" << p.Type << "\"), \"" << name << "::" << m.Name << ": "
              << p.Name << " does not fit its C++ type\");\n";
            if (p.Kind == TParamKind::Struct) {
                std::string type = p.Type;
                if (!type.empty() && type.back() == '*') type.pop_back();
                o << "static_assert(std::is_same_v<BaseOf<ArgT<" << member << ", " << i << ">>, " << type << ">, \""
                  << name << "::" << m.Name << ": " << p.Name << " is not a " << type << "\");\n";
            }
        }
    }

    // Shapes per slot.
    for (size_t s = 0; s < methods.size(); ++s) {
        const auto& m = *methods[s];
        const std::string member = Member(*owners[s], m);
        o << "constexpr TArgShape kShapes_" << name << "_" << s << "[] = {";
        for (size_t i = 0; i < m.Params.size(); ++i) o << "ShapeOf<ArgT<" << member << ", " << i << ">>(), ";
        o << "TArgShape{0, 0}};\n";
    }
    o << "constexpr const TArgShape* kSlotShapes_" << name << "[] = {";
    for (size_t s = 0; s < methods.size(); ++s) o << "kShapes_" << name << "_" << s << ", ";
    o << "};\n";

    // The proxy.
    o << "class TProxy_" << name << " final : public " << name << ", public TProxyBase {\n"
      << "public:\n    using TProxyBase::TProxyBase;\n"
      << "    HRESULT QueryInterface(REFIID riid, void** object) override { return ProxyQueryInterface(riid, object); }\n"
      << "    ULONG AddRef() override { return ProxyAddRef(); }\n"
      << "    ULONG Release() override { return ProxyRelease(); }\n";
    for (size_t s = 3; s < methods.size(); ++s) {
        const auto& m = *methods[s];
        const std::string member = Member(*owners[s], m);
        o << "    HRESULT " << m.Name << "(";
        for (size_t i = 0; i < m.Params.size(); ++i)
            o << (i ? ", " : "") << "ArgT<" << member << ", " << i << "> a" << i;
        o << ") override {\n";
        if (m.Params.empty()) {
            o << "        return Invoke(" << s << ", nullptr);\n";
        } else {
            o << "        void* argv[] = {";
            for (size_t i = 0; i < m.Params.size(); ++i) o << (i ? ", " : "") << "(void*)&a" << i;
            o << "};\n        return Invoke(" << s << ", argv);\n";
        }
        o << "    }\n";
    }
    o << "\nprotected:\n    void* Self() override { return static_cast<" << name << "*>(this); }\n};\n";

    // The stub.
    o << "HRESULT Stub_" << name << "(void* object, size_t slot, void** argv) {\n"
      << "    auto* self = static_cast<" << name << "*>(object);\n"
      << "    (void)self;\n    (void)argv;\n    switch (slot) {\n";
    for (size_t s = 3; s < methods.size(); ++s) {
        const auto& m = *methods[s];
        const std::string member = Member(*owners[s], m);
        o << "        case " << s << ":\n            return self->" << m.Name << "(";
        for (size_t i = 0; i < m.Params.size(); ++i)
            o << (i ? ", " : "") << "*static_cast<std::remove_reference_t<ArgT<" << member << ", " << i
              << ">>*>(argv[" << i << "])";
        o << ");\n";
    }
    o << "        default:\n            return E_NOTIMPL;\n    }\n}\n";
    o << "void* Make_" << name << "(std::shared_ptr<TClientConnection> connection, uint32_t id) {\n"
      << "    return static_cast<" << name << "*>(new TProxy_" << name << "(std::move(connection), id, *FindProxyClass("
      << name << "::Iid)));\n}\n\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: qrv_com_proxygen <output.cpp>\n";
        return 2;
    }
    bool ok = true;
    for (const auto* d : AllInterfaceDescriptions())
        for (const auto& problem : DescriptionProblems(*d)) {
            std::cerr << problem << "\n";
            ok = false;
        }
    if (!ok) return 1;

    std::ostringstream o;
    o << "// Generated by qrv_com_proxygen from the interface descriptions; do not edit.\n"
      << "#include \"com/ProxySupport.h\"\n\n#include <type_traits>\n\n"
      << "namespace com::transport {\nnamespace {\n\n";
    for (const auto* d : AllInterfaceDescriptions()) WriteInterface(o, *d);
    o << "}  // namespace\n\nconst TProxyClass* FindProxyClass(REFIID iid) {\n"
      << "    static const TProxyClass classes[] = {\n";
    for (const auto* d : AllInterfaceDescriptions()) {
        const std::string name = d->Name;
        o << "        {FindInterfaceDescription(" << name << "::Iid), Make_" << name << ", Stub_" << name
          << ", kSlotShapes_" << name << ", std::size(kSlotShapes_" << name << ")},\n";
    }
    o << "    };\n    for (const auto& c : classes)\n        if (c.Description && c.Description->Iid == iid) return &c;\n"
      << "    return nullptr;\n}\n\n}  // namespace com::transport\n";

    // Written only when changed, so an unchanged result rebuilds nothing.
    std::string text = o.str();
    {
        std::ifstream old(argv[1]);
        std::stringstream existing;
        existing << old.rdbuf();
        if (old && existing.str() == text) return 0;
    }
    std::ofstream out(argv[1], std::ios::trunc);
    out << text;
    return out ? 0 : 1;
}
