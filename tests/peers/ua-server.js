// Test peer: a node-opcua server on 127.0.0.1 with a folder "Plant" of
// <count> Double variables V0.. (read-write), an Int32[3] "Arr" and a
// read-only Boolean "Flag". Prints {"ready":true,...} once listening and
// stops on SIGTERM.
//   node ua-server.js <port> [count]
"use strict";
const opcua = require("node-opcua");

async function main() {
  const port = Number(process.argv[2]);
  const count = Number(process.argv[3] || 25);
  const server = new opcua.OPCUAServer({
    port,
    hostname: "127.0.0.1",
    securityModes: [opcua.MessageSecurityMode.None],
    securityPolicies: [opcua.SecurityPolicy.None],
    allowAnonymous: true,
    buildInfo: { productName: "qrv-test-peer" },
  });
  await server.initialize();
  const addressSpace = server.engine.addressSpace;
  const ns = addressSpace.getOwnNamespace();
  const folder = ns.addFolder(addressSpace.rootFolder.objects, { browseName: "Plant", nodeId: "s=Plant" });
  for (let i = 0; i < count; i++) {
    ns.addVariable({
      organizedBy: folder, browseName: `V${i}`, nodeId: `s=Plant.V${i}`, dataType: "Double",
      accessLevel: "CurrentRead | CurrentWrite", userAccessLevel: "CurrentRead | CurrentWrite",
      value: { dataType: opcua.DataType.Double, value: i },
    });
  }
  ns.addVariable({
    organizedBy: folder, browseName: "Arr", nodeId: "s=Plant.Arr", dataType: "Int32", valueRank: 1,
    arrayDimensions: [3], value: { dataType: opcua.DataType.Int32, arrayType: opcua.VariantArrayType.Array, value: [1, 2, 3] },
  });
  ns.addVariable({
    organizedBy: folder, browseName: "Flag", nodeId: "s=Plant.Flag", dataType: "Boolean",
    accessLevel: "CurrentRead", userAccessLevel: "CurrentRead",
    description: "a flag", value: { dataType: opcua.DataType.Boolean, value: true },
  });
  await server.start();
  process.stdout.write(JSON.stringify({ ready: true, url: server.getEndpointUrl() }) + "\n");
  const stop = async () => {
    await server.shutdown(0);
    process.exit(0);
  };
  process.on("SIGTERM", stop);
  process.on("SIGINT", stop);
}

main().catch((e) => {
  process.stdout.write(JSON.stringify({ error: String(e && e.message ? e.message : e) }) + "\n");
  process.exit(1);
});
