// Compiles every inline script of the pages given on the command line, so a
// syntax error in a viewer page fails the tests; exits non-zero on the first one.
"use strict";
const fs = require("fs");
const vm = require("vm");

for (const path of process.argv.slice(2)) {
   const page = fs.readFileSync(path, "utf8");
   const scripts = [...page.matchAll(/<script[^>]*>([\s\S]*?)<\/script>/g)].map((m) => m[1]);
   for (const script of scripts) {
      try {
         new vm.Script(script, { filename: path });
      } catch (e) {
         console.error(path + ": " + e.message);
         process.exit(1);
      }
   }
}
