// Benchmark peer: a node-opcua server with <items> Double variables
// ns=1;s=B.<i>, fed after a "go" line on stdin with <rate> changes per
// second for <seconds> seconds, each variable counting 1, 2, 3, ...
// Prints {"ready":true} when listening and {"fed":N} when done.
//   node ua-bench-server.js <port> <items> <rate> <seconds>
"use strict";
const opcua = require("node-opcua");
const readline = require("readline");

async function main() {
  const [port, items, rate, seconds] = process.argv.slice(2).map(Number);
  const server = new opcua.OPCUAServer({
    port, hostname: "127.0.0.1",
    securityModes: [opcua.MessageSecurityMode.None], securityPolicies: [opcua.SecurityPolicy.None],
    allowAnonymous: true,
    serverCapabilities: { maxMonitoredItemsPerCall: 100000, operationLimits: { maxMonitoredItemsPerCall: 100000, maxNodesPerRead: 100000 } },
  });
  await server.initialize();
  const addressSpace = server.engine.addressSpace;
  const ns = addressSpace.getOwnNamespace();
  const folder = ns.addFolder(addressSpace.rootFolder.objects, { browseName: "B", nodeId: "s=B" });
  const vars = [];
  for (let i = 0; i < items; i++)
    vars.push(ns.addVariable({ organizedBy: folder, browseName: `B${i}`, nodeId: `s=B.${i}`, dataType: "Double",
      value: { dataType: opcua.DataType.Double, value: 0 } }));
  const counters = new Array(items).fill(0);
  await server.start();
  process.stdout.write(JSON.stringify({ ready: true }) + "\n");
  const rl = readline.createInterface({ input: process.stdin });
  rl.on("line", () => {
    const start = Date.now();
    let fed = 0;
    const total = rate * seconds;
    const timer = setInterval(() => {
      const due = Math.min(total, Math.floor(((Date.now() - start) / 1000) * rate));
      for (; fed < due; fed++) {
        const k = fed % items;
        counters[k] += 1;
        vars[k].setValueFromSource({ dataType: opcua.DataType.Double, value: counters[k] });
      }
      if (fed >= total) {
        clearInterval(timer);
        process.stdout.write(JSON.stringify({ fed, ms: Date.now() - start }) + "\n");
      }
    }, 5);
  });
  process.on("SIGTERM", async () => { await server.shutdown(0); process.exit(0); });
}

main().catch((e) => { process.stdout.write(JSON.stringify({ error: String(e) }) + "\n"); process.exit(1); });
