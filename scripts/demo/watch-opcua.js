// The demo's OPC UA watcher: finds Demo.Generator's variables by browsing,
// reads them once, subscribes, and prints a line per value.
//   node watch-opcua.js <endpointUrl> [checkSeconds]
// With checkSeconds it ends with 0 once the read and three notifications of
// a rising Counter arrived, or with 1 when that time ran out.
"use strict";
const opcua = require("node-opcua");

const [endpoint, checkArg] = process.argv.slice(2);
const checkSeconds = checkArg ? Number(checkArg) : 0;
const path = ["Objects", "Data", "Demo", "Generator"];

function show(name, dv) {
  const value = dv.value && dv.value.value !== null && dv.value.value !== undefined ? dv.value.value : "null";
  const shown = typeof value === "number" && !Number.isInteger(value) ? value.toFixed(4) : String(value);
  console.log(`Demo.Generator.${name} = ${shown} (${dv.statusCode.name})`);
}

async function findVariables(session) {
  let nodeId = "RootFolder";
  for (const name of path) {
    const result = await session.browse({ nodeId, browseDirection: opcua.BrowseDirection.Forward,
      referenceTypeId: "HierarchicalReferences", includeSubtypes: true, resultMask: 63 });
    const ref = result.references.find((r) => r.browseName.name === name);
    if (!ref) throw new Error(`no ${name} below ${nodeId}`);
    nodeId = ref.nodeId.toString();
  }
  const result = await session.browse({ nodeId, browseDirection: opcua.BrowseDirection.Forward,
    referenceTypeId: "HierarchicalReferences", includeSubtypes: true, resultMask: 63 });
  const found = {};
  for (const ref of result.references) found[ref.browseName.name] = ref.nodeId.toString();
  if (!found.Counter || !found.Sine) throw new Error("Counter and Sine not found below Demo.Generator");
  return found;
}

async function main() {
  const client = opcua.OPCUAClient.create({ endpointMustExist: false,
    securityMode: opcua.MessageSecurityMode.None, securityPolicy: opcua.SecurityPolicy.None,
    connectionStrategy: { initialDelay: 500, maxDelay: 1000, maxRetry: 120 } });
  await client.connect(endpoint);
  const session = await client.createSession();
  console.log(`OPC UA: connected to ${endpoint} (anonymous)`);
  const nodes = await findVariables(session);
  let read = 0;
  for (const name of ["Counter", "Sine"]) {
    show(name, await session.read({ nodeId: nodes[name], attributeId: opcua.AttributeIds.Value }));
    read += 1;
  }
  const subscription = opcua.ClientSubscription.create(session, { requestedPublishingInterval: 500,
    requestedLifetimeCount: 600, requestedMaxKeepAliveCount: 10, maxNotificationsPerPublish: 100,
    publishingEnabled: true, priority: 1 });
  let last = null;
  let rising = 0;
  let done;
  const passed = new Promise((resolve) => { done = resolve; });
  for (const name of ["Counter", "Sine"]) {
    const item = opcua.ClientMonitoredItem.create(subscription,
      { nodeId: nodes[name], attributeId: opcua.AttributeIds.Value },
      { samplingInterval: 250, discardOldest: true, queueSize: 10 }, opcua.TimestampsToReturn.Both);
    item.on("changed", (dv) => {
      show(name, dv);
      if (name !== "Counter" || !dv.statusCode.isGood()) return;
      const value = Number(dv.value.value);
      if (last !== null && value > last) rising += 1;
      last = value;
      if (read === 2 && rising >= 3) done();
    });
  }
  if (!checkSeconds) return new Promise(() => {});
  const timer = new Promise((resolve) => setTimeout(() => resolve(false), checkSeconds * 1000));
  const ok = await Promise.race([passed.then(() => true), timer]);
  console.log(ok ? "OPC UA: check passed" : `OPC UA: check failed: ${rising} rising notifications`);
  await subscription.terminate().catch(() => {});
  await session.close().catch(() => {});
  await client.disconnect().catch(() => {});
  process.exit(ok ? 0 : 1);
}

main().catch((error) => {
  console.log(`OPC UA: ${error.message}`);
  process.exit(1);
});
