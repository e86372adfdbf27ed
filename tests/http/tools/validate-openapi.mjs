// Validates the OpenAPI document named on the command line; exits 1 with the validator's errors when it is not a
// valid OpenAPI 3.1 document.
import { createRequire } from "node:module";
import { readFileSync } from "node:fs";
import path from "node:path";

const require = createRequire(path.join(process.env.NODE_PATH, "noop.js"));
const { Validator } = await import(require.resolve("@seriousme/openapi-schema-validator"));

const file = process.argv[2];
const document = JSON.parse(readFileSync(file, "utf8"));
const validator = new Validator();
const result = await validator.validate(document);
if (validator.version !== "3.1") {
  console.error(`${file}: OpenAPI ${validator.version}, not 3.1`);
  process.exit(1);
}
if (!result.valid) {
  console.error(`${file}: not a valid OpenAPI 3.1 document:`);
  console.error(JSON.stringify(result.errors, null, 2));
  process.exit(1);
}
console.log(`${file}: a valid OpenAPI ${validator.version} document`);
