"use strict";
// The server sends a failed login back to /login?failed.
if (new URLSearchParams(location.search).has("failed")) {
  document.getElementById("failed").hidden = false;
}
