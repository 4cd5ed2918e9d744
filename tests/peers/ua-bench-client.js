// Benchmark peer: one node-opcua client subscribing to <prefix>0 ..
// <prefix><items-1> (prefix "ns=1;s=B." unless given; publishing 100 ms,
// queue 100, sampling 0). Prints
// {"subscribed":true} once every item is created, then counts the changes
// after the initial values until each item reached <expectedPerItem> or
// <timeoutMs> passed, and prints {"received":N,"lost":M,"ms":T}.
//   node ua-bench-client.js <url> <items> <expectedPerItem> <timeoutMs> [<prefix>]
"use strict";
const opcua = require("node-opcua");

async function main() {
  const [url, itemsText, expectedText, timeoutText, prefixText] = process.argv.slice(2);
  const prefix = prefixText || "ns=1;s=B.";
  const items = Number(itemsText), expected = Number(expectedText), timeoutMs = Number(timeoutText);
  const client = opcua.OPCUAClient.create({
    securityMode: opcua.MessageSecurityMode.None, securityPolicy: opcua.SecurityPolicy.None,
    endpointMustExist: false, connectionStrategy: { maxRetry: 0 }, requestedSessionTimeout: 600000,
  });
  await client.connect(url);
  const session = await client.createSession();
  const sub = opcua.ClientSubscription.create(session, {
    requestedPublishingInterval: 100, requestedLifetimeCount: 6000, requestedMaxKeepAliveCount: 20,
    maxNotificationsPerPublish: 0, publishingEnabled: true, priority: 1,
  });
  const last = new Array(items).fill(-1);
  let received = 0, lost = 0, done = 0, firstAt = 0;
  const ids = [];
  for (let i = 0; i < items; i++) ids.push({ nodeId: `${prefix}${i}`, attributeId: opcua.AttributeIds.Value });
  const group = opcua.ClientMonitoredItemGroup.create(sub, ids,
    { samplingInterval: 0, queueSize: 100, discardOldest: true }, opcua.TimestampsToReturn.Neither);
  let finish;
  const finished = new Promise((r) => { finish = r; });
  group.on("changed", (item, dv, index) => {
    const v = Number(dv.value.value);
    if (last[index] < 0) { last[index] = v; return; }  // the initial value
    if (!firstAt) firstAt = Date.now();
    received += 1;
    if (v > last[index] + 1) lost += v - last[index] - 1;
    last[index] = v;
    if (v === expected && ++done === items) finish();
  });
  await new Promise((r) => group.on("initialized", r));
  process.stdout.write(JSON.stringify({ subscribed: true }) + "\n");
  const started = Date.now();
  await Promise.race([finished, new Promise((r) => setTimeout(r, timeoutMs))]);
  for (let i = 0; i < items; i++) if (last[i] < expected) lost += expected - Math.max(0, last[i]);
  process.stdout.write(JSON.stringify({ received, lost, ms: Date.now() - (firstAt || started) }) + "\n");
  await sub.terminate();
  await session.close();
  await client.disconnect();
  process.exit(0);
}

main().catch((e) => { process.stdout.write(JSON.stringify({ error: String(e) }) + "\n"); process.exit(1); });
