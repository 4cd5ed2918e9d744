/*
 * Produces the answer for one attribute of one node as a DataValue, with failures carried in its
 * status and not thrown. ReadAttribute finds the node and checks the request, a switch on the
 * attribute id picks the field, and the Value attribute takes a longer way through the access
 * check, the value lock and the index range. Time stamps are settled last, on the finished result.
 * The work is done on copies, so cutting an array or clearing a stamp does not touch the node.
 */
#include "server/AttributeReader.h"

#include "server/ServiceCall.h"

namespace opcua {
namespace {

bool IsType(NodeClass c) {
    return c == NodeClass::ObjectType || c == NodeClass::VariableType || c == NodeClass::ReferenceType ||
           c == NodeClass::DataType;
}

bool IsVariableLike(NodeClass c) { return c == NodeClass::Variable || c == NodeClass::VariableType; }

DataValue Bad(StatusCode sc) {
    DataValue d;
    d.hasStatus = true;
    d.status = sc;
    return d;
}

template <typename T>
DataValue Scalar(VariantType type, T value) {
    return DataValue::Of(Variant::Scalar(type, std::move(value)));
}

// Cuts a one-dimensional array value to "a" or "a:b".
StatusCode ApplyIndexRange(const std::string& range, DataValue& d) {
    // An empty range means the whole value, for scalars as well as arrays.
    if (range.empty()) return status::Good;
    unsigned a = 0, b = 0;
    char sep = 0, extra = 0;
    // The count of converted fields tells the forms apart: "5" gives 1, "2:4" gives 3, and "2:4,1"
    // gives 4 because extra catches the comma, so it is refused. "2:2" is refused too, since b
    // must be larger than a.
    int n = std::sscanf(range.c_str(), "%u%c%u%c", &a, &sep, &b, &extra);
    if (n == 1) b = a;
    else if (n != 3 || sep != ':' || b <= a) return status::BadIndexRangeInvalid;
    Variant& v = d.value;
    if (!v.isArray || !v.dimensions.empty()) return status::BadIndexRangeNoData;
    // This also turns away an empty array, for which size() - 1 below would wrap around.
    if (a >= v.elements.size()) return status::BadIndexRangeNoData;
    // An upper bound past the end is cut, not refused: with ten elements "8:20" becomes 8 to 9 and
    // returns two elements, while "10:20" has already failed above.
    b = std::min<unsigned>(b, unsigned(v.elements.size() - 1));
    v.elements = std::vector<VariantElement>(v.elements.begin() + a, v.elements.begin() + b + 1);
    return status::Good;
}

DataValue ValueOf(const AddressSpace& space, const UaNode& n, const ReadValueId& id) {
    // Only variables are tested; a variable type has a Value too but is read whatever its access
    // level says.
    if (n.nodeClass == NodeClass::Variable && !(n.accessLevel & kAccessRead)) return Bad(status::BadNotReadable);
    DataValue d = space.ReadValue(n);
    StatusCode sc = ApplyIndexRange(id.indexRange, d);
    if (status::IsBad(sc)) return Bad(sc);
    d.hasValue = true;
    return d;
}

// A break means that the node's class does not have the attribute. It ends in the same status as
// an unknown id, so a new attribute needs both its case and its class test.
DataValue Attribute(const AddressSpace& space, const UaNode& n, const ReadValueId& id) {
    NodeClass c = n.nodeClass;
    switch (id.attributeId) {
    case AttrNodeId: return Scalar(VariantType::NodeId, n.id);
    case AttrNodeClass: return Scalar(VariantType::Int32, int32_t(c));
    case AttrBrowseName: return Scalar(VariantType::QualifiedName, n.browseName);
    case AttrDisplayName: return Scalar(VariantType::LocalizedText, n.displayName);
    case AttrDescription: return Scalar(VariantType::LocalizedText, n.description);
    case AttrWriteMask:
    // Zero for every node, in keeping with Write, which refuses all attributes but Value.
    case AttrUserWriteMask: return Scalar(VariantType::UInt32, uint32_t(0));
    case AttrIsAbstract:
        if (IsType(c)) return Scalar(VariantType::Boolean, n.isAbstract);
        break;
    case AttrSymmetric:
        if (c == NodeClass::ReferenceType) return Scalar(VariantType::Boolean, n.symmetric);
        break;
    case AttrInverseName:
        if (c == NodeClass::ReferenceType) return Scalar(VariantType::LocalizedText, n.inverseName);
        break;
    case AttrContainsNoLoops:
        if (c == NodeClass::View) return Scalar(VariantType::Boolean, true);
        break;
    case AttrEventNotifier:
        if (c == NodeClass::Object || c == NodeClass::View) return Scalar(VariantType::Byte, n.eventNotifier);
        break;
    case AttrValue:
        if (IsVariableLike(c)) return ValueOf(space, n, id);
        break;
    case AttrDataType:
        if (IsVariableLike(c)) return Scalar(VariantType::NodeId, n.dataType);
        break;
    case AttrValueRank:
        if (IsVariableLike(c)) return Scalar(VariantType::Int32, n.valueRank);
        break;
    case AttrArrayDimensions:
        if (IsVariableLike(c)) {
            // Built element by element, because the node keeps plain uint32_t values and Variant
            // takes VariantElement.
            std::vector<VariantElement> dims(n.arrayDimensions.begin(), n.arrayDimensions.end());
            return DataValue::Of(Variant::Array(VariantType::UInt32, std::move(dims)));
        }
        break;
    case AttrAccessLevel:
        if (c == NodeClass::Variable) return Scalar(VariantType::Byte, n.accessLevel);
        break;
    case AttrUserAccessLevel:
        if (c == NodeClass::Variable) return Scalar(VariantType::Byte, n.userAccessLevel);
        break;
    case AttrMinimumSamplingInterval:
        if (c == NodeClass::Variable) return Scalar(VariantType::Double, n.minimumSamplingInterval);
        break;
    case AttrHistorizing:
        if (c == NodeClass::Variable) return Scalar(VariantType::Boolean, n.historizing);
        break;
    default: break;
    }
    return Bad(status::BadAttributeIdInvalid);
}

}  // namespace

// The early returns carry no stamps from here; a failure found inside Attribute does get the
// server time when the client asked for it.
DataValue ReadAttribute(const AddressSpace& space, const ReadValueId& id, TimestampsToReturn ts) {
    const UaNode* n = space.Find(id.nodeId);
    if (!n) return Bad(status::BadNodeIdUnknown);
    if (!id.dataEncoding.name.empty() && id.dataEncoding.name != "Default Binary")
        return Bad(status::BadDataEncodingInvalid);
    // A range makes sense for Value alone, so on any other attribute it is an error and not
    // ignored.
    if (id.attributeId != AttrValue && !id.indexRange.empty()) return Bad(status::BadIndexRangeNoData);
    DataValue d = Attribute(space, *n, id);
    bool source = ts == TimestampsToReturn::Source || ts == TimestampsToReturn::Both;
    bool server = ts == TimestampsToReturn::Server || ts == TimestampsToReturn::Both;
    // Source time belongs to Value only. For Neither, both this line and the else branch below
    // apply, so stamps stored with the value do not leak into the answer.
    if (!source || id.attributeId != AttrValue) d.sourceTimestamp = 0, d.sourcePicoseconds = 0;
    // The server time is the moment of this read and replaces one stored with the value.
    if (server) d.serverTimestamp = UtcNow();
    else d.serverTimestamp = 0, d.serverPicoseconds = 0;
    return d;
}

}  // namespace opcua
