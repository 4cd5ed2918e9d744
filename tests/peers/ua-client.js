// Test peer: a node-opcua client driven by one JSON argument. Prints one
// JSON line per step; exits 0 when every asked step worked.
//   node ua-client.js <endpointUrl> '<json>'
// json: { user, password, browsePath: [names from Root], read: nodeId,
//         write: {nodeId, dataType, value}, reads: [nodeId], writes: [write],
//         (a write's value may be {repeat: text, times: n}, text n times over;
//         an Int64 or UInt64 value a decimal text, read back as one),
//         subscribe: {nodeId, count, timeoutMs},
//         history: {nodeId, start, end, perCall, bogusContinuation} }
"use strict";
const opcua = require("node-opcua");

function out(obj) {
  process.stdout.write(JSON.stringify(obj) + "\n");
}

async function browsePath(session, names) {
  let nodeId = "RootFolder";
  const trail = [];
  for (const name of names) {
    const result = await session.browse({
      nodeId, browseDirection: opcua.BrowseDirection.Forward,
      referenceTypeId: "HierarchicalReferences", includeSubtypes: true, resultMask: 63,
    });
    const ref = result.references.find((r) => r.browseName.name === name);
    if (!ref) throw new Error(`no child ${name} below ${nodeId}: ${result.references.map((r) => r.browseName.name)}`);
    nodeId = ref.nodeId.toString();
    trail.push({ name, nodeId, nodeClass: opcua.NodeClass[ref.nodeClass] });
  }
  return trail;
}

// 64-bit integers come as [high, low] words; their decimal text is exact.
function valueText(variant) {
  const v = variant.value;
  if (v === null) return null;
  if (Array.isArray(v) && variant.dataType === opcua.DataType.Int64) return opcua.Int64ToBigInt(v).toString();
  if (Array.isArray(v) && variant.dataType === opcua.DataType.UInt64) return opcua.UInt64ToBigInt(v).toString();
  return String(v);
}

async function read(session, nodeId) {
  const dv = await session.read({ nodeId, attributeId: opcua.AttributeIds.Value });
  return { value: valueText(dv.value),
    dataType: opcua.DataType[dv.value.dataType], status: dv.statusCode.value >>> 0,
    sourceTimestamp: dv.sourceTimestamp ? dv.sourceTimestamp.toISOString() : null };
}

async function write(session, w) {
  const repeated = w.value !== null && typeof w.value === "object" && typeof w.value.repeat === "string";
  const value = repeated ? w.value.repeat.repeat(w.value.times) : w.value;
  const sc = await session.write({ nodeId: w.nodeId, attributeId: opcua.AttributeIds.Value,
    value: { value: { dataType: opcua.DataType[w.dataType], value } } });
  return { status: sc.value >>> 0 };
}

async function subscribe(session, desc) {
  const sub = opcua.ClientSubscription.create(session, {
    requestedPublishingInterval: 50, requestedLifetimeCount: 600, requestedMaxKeepAliveCount: 10,
    maxNotificationsPerPublish: 1000, publishingEnabled: true, priority: 1,
  });
  const values = [];
  await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`only ${values.length} changes`)), desc.timeoutMs || 10000);
    const item = opcua.ClientMonitoredItem.create(sub,
      { nodeId: desc.nodeId, attributeId: opcua.AttributeIds.Value },
      { samplingInterval: 0, discardOldest: true, queueSize: 10 }, opcua.TimestampsToReturn.Both);
    item.on("initialized", () => out({ step: "subscribed" }));
    item.on("err", (e) => reject(new Error(String(e))));
    item.on("changed", (dv) => {
      values.push({ value: String(dv.value.value), status: dv.statusCode.value >>> 0,
        sourceTimestamp: dv.sourceTimestamp ? dv.sourceTimestamp.toISOString() : null });
      if (values.length >= desc.count) {
        clearTimeout(timer);
        resolve();
      }
    });
  });
  await sub.terminate();
  return values;
}

async function history(session, desc) {
  const values = [];
  let continuationPoint = desc.bogusContinuation ? Buffer.from("bogus") : null;
  let calls = 0;
  do {
    const details = new opcua.ReadRawModifiedDetails({
      isReadModified: false, startTime: new Date(desc.start), endTime: new Date(desc.end),
      numValuesPerNode: desc.perCall, returnBounds: false,
    });
    const resp = await session.performMessageTransaction(new opcua.HistoryReadRequest({
      historyReadDetails: details, timestampsToReturn: opcua.TimestampsToReturn.Both,
      releaseContinuationPoints: false,
      nodesToRead: [{ nodeId: desc.nodeId, continuationPoint }],
    }));
    const r = resp.results[0];
    // GoodNoData ends a read whose last page came back empty.
    if (r.statusCode.isBad()) throw new Error(`history: ${r.statusCode.toString()}`);
    for (const dv of (r.historyData && r.historyData.dataValues) || [])
      values.push({ value: String(dv.value.value), status: dv.statusCode.value >>> 0,
        sourceTimestamp: dv.sourceTimestamp.toISOString() });
    continuationPoint = r.continuationPoint && r.continuationPoint.length ? r.continuationPoint : null;
    calls += 1;
  } while (continuationPoint && calls < 100);
  return { values, calls };
}

async function main() {
  const url = process.argv[2];
  const desc = JSON.parse(process.argv[3] || "{}");
  const client = opcua.OPCUAClient.create({
    applicationName: "qrv-test-client",
    securityMode: opcua.MessageSecurityMode.None,
    securityPolicy: opcua.SecurityPolicy.None,
    endpointMustExist: false,
    connectionStrategy: { maxRetry: 0, initialDelay: 100, maxDelay: 200 },
    requestedSessionTimeout: 60000,
  });
  let step = "connect";
  try {
    await client.connect(url);
    out({ step: "connect", ok: true });
    step = "session";
    const identity = desc.user !== undefined
      ? { type: opcua.UserTokenType.UserName, userName: desc.user, password: desc.password }
      : { type: opcua.UserTokenType.Anonymous };
    const session = await client.createSession(identity);
    out({ step: "session", ok: true });
    if (desc.browsePath) {
      step = "browse";
      out({ step, trail: await browsePath(session, desc.browsePath) });
    }
    if (desc.read) {
      step = "read";
      out({ step, ...(await read(session, desc.read)) });
    }
    if (desc.write) {
      step = "write";
      out({ step, ...(await write(session, desc.write)) });
    }
    for (const nodeId of desc.reads || []) {
      step = "read";
      out({ step, nodeId, ...(await read(session, nodeId)) });
    }
    for (const w of desc.writes || []) {
      step = "write";
      out({ step, nodeId: w.nodeId, ...(await write(session, w)) });
    }
    if (desc.subscribe) {
      step = "subscribe";
      out({ step, values: await subscribe(session, desc.subscribe) });
    }
    if (desc.history) {
      step = "history";
      out({ step, ...(await history(session, desc.history)) });
    }
    step = "close";
    await session.close();
    await client.disconnect();
    out({ step: "done" });
    process.exit(0);
  } catch (e) {
    out({ step, error: String(e && e.message ? e.message : e) });
    try { await client.disconnect(); } catch (_) { /* already gone */ }
    process.exit(1);
  }
}

main();
