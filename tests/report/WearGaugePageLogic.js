// Runs the wear-gauge viewer page's script on a data file, without a browser,
// and checks how it finds, classifies, names, sorts and groups the drives.
// Usage: node WearGaugePageLogic.js <page> <data file>; exits non-zero on a failure.
"use strict";
const fs = require("fs");
const vm = require("vm");
const assert = require("assert");

const page = fs.readFileSync(process.argv[2], "utf8");
const scripts = [...page.matchAll(/<script type="text\/javascript">([\s\S]*?)<\/script>/g)].map((m) => m[1]);
assert.strictEqual(scripts.length, 1, "one inline script");
const context = vm.createContext({});
vm.runInContext(fs.readFileSync(process.argv[3], "utf8"), context);
vm.runInContext(scripts[0], context);
const page$ = context;

function run(name, check) {
   try {
      check();
   } catch (e) {
      console.error("FAILED " + name + ": " + e.message);
      process.exitCode = 1;
   }
}

// Compares as data: values made inside the page's context have its own prototypes.
function same(actual, expected, message) {
   assert.strictEqual(JSON.stringify(actual), JSON.stringify(expected), message);
}

function gauge(values) {
   return Object.keys(values).map((id) => ({ id: id, value: values[id] }));
}

function ssdOf(device, controller) {
   return page$.WGMakeSSD(device, controller || null, 0);
}

run("drives found in the rendered data", () => {
   const found = page$.WGFindSSDs(page$.PlumexWearGaugeReportJSON.PlumexWearGaugeReport);
   assert.strictEqual(found.controllers.length, 2);
   same(found.ssds.map((s) => s.device.id),
      ["AC:5F1C0A0DABCD1234,PD:1I:1:1", "AC:5F1C0A0DABCD1234,PD:1I:1:2", "NONVTPD:/dev/nvme0n1"]);
   const [sas, sata, nvme] = found.ssds;
   assert.strictEqual(sas.controller, found.controllers[0]);
   assert.strictEqual(nvme.controller, null);
   assert.strictEqual(sas.code, 4);
   assert.strictEqual(sas.text, "OK");
   assert.strictEqual(page$.WGTitle(sas, false, true),
      "(Usage Remaining: 87%) 480.103981056 GB SAS SSD at Port 1I : Box 1 : Bay 1");
   assert.strictEqual(page$.WGTitle(sas, true, false),
      "480.103981056 GB SAS SSD on Veltra Controller in Slot 0 at Port 1I : Box 1 : Bay 1");
   assert.strictEqual(sata.code, 3);
   assert.strictEqual(sata.group, "Informational Status");
   assert.strictEqual(sata.text, page$.WG_5_PERCENT_TEXT);
   assert.strictEqual(page$.WGTitle(sata, false, true), "(Usage Remaining: 2.50%) 120 GB SATA SSD");
   assert.strictEqual(page$.WGGaugeColour(sata), page$.WG_COLOUR_LOW);
   assert.strictEqual(nvme.iface, "Solid State NVMe Drive");
   assert.strictEqual(page$.WGTitle(nvme, true, true), "(Usage Remaining: 97%)  NVMe SSD /dev/nvme0n1");
   assert.strictEqual(page$.WGGaugeColour(nvme), page$.WG_COLOUR_GOOD);
});

run("classification", () => {
   const cases = [
      [{ Status: "FAILED", "Has Smart Trip SSD Wearout": "TRUE" }, 1, "Failed Status", page$.WG_WEAROUT_TEXT],
      [{ Status: "FAILED" }, 1, "Failed Status", "FAILED"],
      [{ Status: "OK", "Has Smart Trip SSD Wearout": "TRUE" }, 2, "Warning Status", page$.WG_WEAROUT_TEXT],
      [{ Status: "OK", "Has 56 Day Warning": "TRUE" }, 3, "Informational Status", page$.WG_56_DAY_TEXT],
      [{ Status: "OK", "Has 56 Day Warning": "TRUE", "Has Utilization Warning": "2PERCENT" }, 3,
         "Informational Status", page$.WG_2_PERCENT_56_DAY_TEXT],
      [{ Status: "OK", "Has Utilization Warning": "2PERCENT" }, 3, "Informational Status", page$.WG_2_PERCENT_TEXT],
      [{ Status: "OK", "Has Utilization Warning": "9PERCENT" }, 3, "Informational Status", "OK"],
      [{ Status: "PREDICTIVE_FAILURE", "Has 56 Day Warning": "TRUE" }, 2, "Warning Status", page$.WG_56_DAY_TEXT],
      [{ Status: "OK", "Log Full": "TRUE" }, 2, "Warning Status", "OK"],
      [{ Status: "OK", "Has Utilization Warning": "NONE" }, 4, "OK Status", "OK"],
      [{}, 4, "OK Status", "OK"],
   ];
   for (const [values, code, group, text] of cases) {
      const ssd = ssdOf({ id: "d", PlumexWearGauge: gauge(values) });
      same([ssd.code, ssd.group, ssd.text], [code, group, text], JSON.stringify(values));
   }
   const failed = ssdOf({ id: "f", PlumexWearGauge: gauge({ Status: "FAILED", "Has Smart Trip SSD Wearout": "TRUE" }) });
   assert.strictEqual(page$.WGGaugeColour(failed), page$.WG_COLOUR_FAILED);
   assert.strictEqual(failed.physicalStatus, "Failed");
});

run("usage remaining", () => {
   const full = ssdOf({ id: "u", PlumexWearGauge: gauge({ Utilization: "100" }) });
   assert.strictEqual(full.usage, 0);
   assert.strictEqual(page$.WGUsageText(full.usage), "0.00");
   assert.strictEqual(page$.WGGaugeColour(full), page$.WG_COLOUR_LOW);
   for (const bad of ["101", "-1", "", "n/a", undefined]) {
      const values = bad === undefined ? {} : { Utilization: bad };
      assert.strictEqual(ssdOf({ id: "u", PlumexWearGauge: gauge(values) }).usage, null, String(bad));
   }
});

run("marketing size", () => {
   const cases = [[undefined, "0 MB"], ["abc", "0 MB"], ["644700", "330 MB"], ["0x3A386030", "500 GB"],
      ["3907029168", "2 TB"], ["1000000", "512 MB"], ["2000000", "1.024 GB"]];
   for (const [blocks, text] of cases)
      assert.strictEqual(page$.WGMarketingSize(blocks), text, String(blocks));
});

run("a drive with a wear gauge hides its children", () => {
   const report = { DeviceList: [{ id: "c", deviceType: "ArrayController", DeviceList: [
      { id: "p", PlumexWearGauge: [], DeviceList: [{ id: "child", PlumexWearGauge: [] }] }] }] };
   same(page$.WGFindSSDs(report).ssds.map((s) => s.device.id), ["p"]);
});

run("ordering and grouping", () => {
   const make = (id, utilization, status) => ssdOf({ id: id, PlumexWearGauge: gauge(
      Object.assign({ Status: status || "OK" }, utilization === undefined ? {} : { Utilization: utilization })) });
   const ssds = [make("unknown"), make("low", "90"), make("failed", "10", "FAILED"), make("high", "10")];
   ssds.forEach((s, i) => { s.order = i; });
   page$.wgSortBy = "Wear";
   page$.wgGroupBy = "Controller";
   same(page$.WGOrderSSDs(ssds).map((s) => s.device.id), ["low", "failed", "high", "unknown"]);
   page$.wgGroupBy = "Status";
   const ordered = page$.WGOrderSSDs(ssds);
   same(ordered.map((s) => s.device.id), ["failed", "low", "high", "unknown"]);
   same(page$.WGGroups(ordered).map((g) => g.label), ["Failed Status", "OK Status"]);
   page$.wgFilterBy = "Hide OK";
   same(ordered.filter(page$.WGShown).map((s) => s.device.id), ["failed"]);
});

run("authentication texts", () => {
   const cases = [[undefined, "128", "Not Applicable", "Not Applicable"], ["0", "128", "Not Applicable", "Not Applicable"],
      ["1", "0x80", "OK", "OK"], ["1", "", "OK", "Not Applicable"], ["2", "0", "Failed: Communication Error",
         "Failed: Device failed the first authentication test"], ["3", "1", "Failed: This is not an authentic QV carrier",
         "Failed: Device failed the second authentication test"], ["1", "5", "OK",
         "Failed: Device failed at least one authentication test"]];
   for (const [carrier, drive, carrierText, driveText] of cases) {
      const texts = page$.WGAuthenticationTexts(carrier, drive);
      same([texts.carrier, texts.drive], [carrierText, driveText], carrier + "/" + drive);
   }
});

run("value shades run on across the tables of a view and restart with each drawing", () => {
   page$.document = { getElementById: () => ({ firstChild: null }) };
   page$.WGClearDetail();
   same([page$.WGValueClass(), page$.WGValueClass(), page$.WGValueClass()], ["wgValue", "wgValueAlt", "wgValue"]);
   page$.WGClearDetail();
   assert.strictEqual(page$.WGValueClass(), "wgValue");
});

if (!process.exitCode)
   console.log("wear-gauge page logic: all checks passed");
