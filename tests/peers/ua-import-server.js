// Test peer of the OPC UA tag-import utility: a node-opcua server on
// 127.0.0.1 whose Objects folder holds, with string ids in its own
// namespace:
//   Boiler (object) -> Pump (object) -> Speed (Double, read-write) and the
//     method Start; Boiler.Temperature (Double, historizing, with the
//     property Units)
//   Line1 (object) -> Speed (Int32[3]), Matrix (Int32[2][3]), Label
//     (LocalizedText)
// With --loop also LoopA (object) -> LoopB (object) -> LoopA again, each
// organizing the other; with --huge-array also Line1.Huge, an Int32 array
// whose ArrayDimensions say [2000000000] (its value holds one element);
// with --chain <n> also Level1 (object) -> Level2 -> ... -> Level<n>, each
// organizing the next; with --lattice N also the folder Lattice with two
// folders per level down to level N (L1a, L1b, ...), each folder organizing
// both of the next level, the two of level N each holding the variable Value
// (Double): 2^N paths over 2N folders.
// Prints {"ready":true,...} once listening; answers the input line
// "sessions" with {"sessions":<open>,"created":<ever>}; stops on SIGTERM.
//   node ua-import-server.js <port> [--user name:password] [--proxy <port> <delayMs>]
//                            [--loop] [--huge-array] [--chain <n>] [--lattice N]
//                            [--secure] [--pki <folder>] [--distrust] [--no-discovery]
// --secure offers only signed and signed-and-encrypted endpoints (every
// policy node-opcua has), trusting every client certificate unless
// --distrust is given; with --no-discovery it also refuses a channel
// without security for GetEndpoints. --pki keeps the server's certificates
// in the folder (made when missing), so a test decides when the server has
// a new one.
// --proxy also listens on a second port that passes everything through to
// the server once the delay after each connection has passed.
"use strict";
const net = require("net");
const path = require("path");
const readline = require("readline");
const opcua = require("node-opcua");

function options(argv) {
  const o = { port: Number(argv[2]) };
  for (let i = 3; i < argv.length; i++) {
    if (argv[i] === "--user") o.user = argv[++i];
    else if (argv[i] === "--proxy") o.proxy = { port: Number(argv[++i]), delay: Number(argv[++i]) };
    else if (argv[i] === "--loop") o.loop = true;
    else if (argv[i] === "--huge-array") o.hugeArray = true;
    else if (argv[i] === "--chain") o.chain = Number(argv[++i]);
    else if (argv[i] === "--lattice") o.lattice = Number(argv[++i]);
    else if (argv[i] === "--secure") o.secure = true;
    else if (argv[i] === "--pki") o.pki = argv[++i];
    else if (argv[i] === "--distrust") o.distrust = true;
    else if (argv[i] === "--no-discovery") o.noDiscovery = true;
  }
  return o;
}

function delayingProxy(from, to, delay) {
  return net
    .createServer((client) => {
      client.pause();
      setTimeout(() => {
        const upstream = net.connect(to, "127.0.0.1", () => {
          client.pipe(upstream);
          upstream.pipe(client);
          client.resume();
        });
        const end = () => {
          client.destroy();
          upstream.destroy();
        };
        upstream.on("error", end);
        upstream.on("close", end);
        client.on("error", end);
        client.on("close", end);
      }, delay);
    })
    .listen(from, "127.0.0.1");
}

function fill(addressSpace, o) {
  const ns = addressSpace.getOwnNamespace();
  const objects = addressSpace.rootFolder.objects;
  const boiler = ns.addObject({ organizedBy: objects, browseName: "Boiler", nodeId: "s=Boiler" });
  const pump = ns.addObject({ componentOf: boiler, browseName: "Pump", nodeId: "s=Boiler.Pump" });
  ns.addVariable({
    componentOf: pump, browseName: "Speed", nodeId: "s=Boiler.Pump.Speed", dataType: "Double",
    description: "pump speed; rpm", accessLevel: "CurrentRead | CurrentWrite",
    userAccessLevel: "CurrentRead | CurrentWrite", value: { dataType: opcua.DataType.Double, value: 1.5 },
  });
  const start = ns.addMethod(pump, { browseName: "Start", nodeId: "s=Boiler.Pump.Start" });
  start.bindMethod((inputs, context, callback) => callback(null, { statusCode: opcua.StatusCodes.Good }));
  const temperature = ns.addVariable({
    componentOf: boiler, browseName: "Temperature", nodeId: "s=Boiler.Temperature", dataType: "Double",
    historizing: true, accessLevel: "CurrentRead | HistoryRead", userAccessLevel: "CurrentRead | HistoryRead",
    value: { dataType: opcua.DataType.Double, value: 80 },
  });
  ns.addVariable({
    propertyOf: temperature, browseName: "Units", nodeId: "s=Boiler.Temperature.Units", dataType: "String",
    value: { dataType: opcua.DataType.String, value: "degC" },
  });
  const line = ns.addObject({ organizedBy: objects, browseName: "Line1", nodeId: "s=Line1" });
  ns.addVariable({
    componentOf: line, browseName: "Speed", nodeId: "s=Line1.Speed", dataType: "Int32", valueRank: 1,
    arrayDimensions: [3], accessLevel: "CurrentRead | CurrentWrite", userAccessLevel: "CurrentRead | CurrentWrite",
    value: { dataType: opcua.DataType.Int32, arrayType: opcua.VariantArrayType.Array, value: [1, 2, 3] },
  });
  ns.addVariable({
    componentOf: line, browseName: "Matrix", nodeId: "s=Line1.Matrix", dataType: "Int32", valueRank: 2,
    arrayDimensions: [2, 3],
    value: { dataType: opcua.DataType.Int32, arrayType: opcua.VariantArrayType.Matrix, dimensions: [2, 3],
             value: [1, 2, 3, 4, 5, 6] },
  });
  ns.addVariable({
    componentOf: line, browseName: "Label", nodeId: "s=Line1.Label", dataType: "LocalizedText",
    value: { dataType: opcua.DataType.LocalizedText, value: { text: "line one", locale: "en" } },
  });
  if (o.hugeArray) {
    ns.addVariable({
      componentOf: line, browseName: "Huge", nodeId: "s=Line1.Huge", dataType: "Int32", valueRank: 1,
      arrayDimensions: [2000000000],
      value: { dataType: opcua.DataType.Int32, arrayType: opcua.VariantArrayType.Array, value: [1] },
    });
  }
  if (o.loop) {
    const a = ns.addObject({ organizedBy: objects, browseName: "LoopA", nodeId: "s=LoopA" });
    const b = ns.addObject({ organizedBy: a, browseName: "LoopB", nodeId: "s=LoopB" });
    b.addReference({ referenceType: "Organizes", nodeId: a });
  }
  let parent = objects;
  for (let level = 1; level <= (o.chain || 0); level++)
    parent = ns.addObject({ organizedBy: parent, browseName: `Level${level}`, nodeId: `s=Level${level}` });
}

function addLattice(ns, objects, levels) {
  let above = [ns.addFolder(objects, { browseName: "Lattice", nodeId: "s=Lattice" })];
  for (let k = 1; k <= levels; k++) {
    const pair = ["a", "b"].map((side) =>
      ns.addFolder(above[0], { browseName: `L${k}${side}`, nodeId: `s=L${k}${side}` }));
    for (const parent of above.slice(1))
      for (const folder of pair) parent.addReference({ referenceType: "Organizes", nodeId: folder });
    above = pair;
  }
  for (const folder of above) {
    ns.addVariable({
      organizedBy: folder, browseName: "Value", nodeId: `s=${folder.browseName.name}.Value`, dataType: "Double",
      value: { dataType: opcua.DataType.Double, value: 1 },
    });
  }
}

function security(o) {
  if (o.secure) {
    return {
      securityModes: [opcua.MessageSecurityMode.Sign, opcua.MessageSecurityMode.SignAndEncrypt],
      securityPolicies: [opcua.SecurityPolicy.Basic128Rsa15, opcua.SecurityPolicy.Basic256,
                         opcua.SecurityPolicy.Basic256Sha256, opcua.SecurityPolicy.Aes128_Sha256_RsaOaep],
    };
  }
  // Basic256Sha256 only for the user name token: its password travels
  // encrypted; the channel stays without security.
  return {
    securityModes: [opcua.MessageSecurityMode.None],
    securityPolicies: o.user ? [opcua.SecurityPolicy.None, opcua.SecurityPolicy.Basic256Sha256]
                             : [opcua.SecurityPolicy.None],
  };
}

function certificateManagers(o) {
  if (!o.pki) return {};
  const manager = (folder) => new opcua.OPCUACertificateManager({
    rootFolder: path.join(o.pki, folder), automaticallyAcceptUnknownCertificate: !o.distrust,
  });
  return { serverCertificateManager: manager("server"), userCertificateManager: manager("user") };
}

async function main() {
  const o = options(process.argv);
  const [name, password] = o.user ? o.user.split(":") : [];
  const server = new opcua.OPCUAServer({
    port: o.port,
    hostname: "127.0.0.1",
    ...security(o),
    ...certificateManagers(o),
    allowAnonymous: true,
    disableDiscovery: !!o.noDiscovery,
    userManager: o.user ? { isValidUser: (u, p) => u === name && p === password } : undefined,
    buildInfo: { productName: "qrv-import-peer" },
  });
  await server.initialize();
  fill(server.engine.addressSpace, o);
  if (o.lattice) addLattice(server.engine.addressSpace.getOwnNamespace(), server.engine.addressSpace.rootFolder.objects,
                            o.lattice);
  await server.start();
  if (o.proxy) delayingProxy(o.proxy.port, o.port, o.proxy.delay);
  readline.createInterface({ input: process.stdin }).on("line", (line) => {
    if (line.trim() !== "sessions") return;
    process.stdout.write(JSON.stringify({ sessions: server.currentSessionCount,
                                          created: server.engine.cumulatedSessionCount }) + "\n");
  });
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
