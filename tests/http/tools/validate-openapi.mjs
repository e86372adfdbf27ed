// Validates the OpenAPI document named on the command line; exits 1 with the validator's errors when it is not a
// valid OpenAPI 3.1 document. With --expect-invalid first, the other way round: exits 0 only when the validator ran
// and refused the document, so a validator that cannot be loaded or crashes never counts as finding a fault.
import { createRequire } from "node:module";
import { readFileSync } from "node:fs";
import path from "node:path";

const require = createRequire(path.join(process.env.NODE_PATH, "noop.js"));
const { Validator } = await import(require.resolve("@seriousme/openapi-schema-validator"));

const expectInvalid = process.argv[2] === "--expect-invalid";
const file = process.argv[expectInvalid ? 3 : 2];
const document = JSON.parse(readFileSync(file, "utf8"));
const validator = new Validator();
const result = await validator.validate(document);
if (expectInvalid) {
  if (result.valid && validator.version === "3.1") {
    console.error(`${file}: taken as a valid OpenAPI 3.1 document, though it is not one`);
    process.exit(1);
  }
  console.log(`${file}: refused, as it should be`);
  process.exit(0);
}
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
