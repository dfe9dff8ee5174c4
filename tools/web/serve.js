// Serves the web build on 127.0.0.1: the gzip copy of a file where the browser takes
// gzip, nothing outside the build folder. Also a module for the browser tests.
// Usage: node tools/web/serve.js BUILD_DIR [PORT]   (PORT 0: any free port)
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png", ".json": "application/json",
};

function serve(root, port, host = "127.0.0.1") {
  root = path.resolve(root);
  const served = { bytes: 0 };
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    if (name === "/") name = "/halvaro.html";
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404, { "Content-Type": "text/plain" });
      res.end("not found\n");
      return;
    }
    const headers = { "Content-Type": types[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-cache" };
    let body = file;
    if (/\bgzip\b/.test(req.headers["accept-encoding"] || "") && fs.existsSync(file + ".gz")) {
      body = file + ".gz";
      headers["Content-Encoding"] = "gzip";
    }
    headers["Content-Length"] = fs.statSync(body).size;
    served.bytes += headers["Content-Length"];
    res.writeHead(200, headers);
    if (req.method === "HEAD") return res.end();
    fs.createReadStream(body).pipe(res);
  });
  return new Promise((resolve) => server.listen(port, host, () => resolve({ server, served, port: server.address().port })));
}

module.exports = { serve };

if (require.main === module) {
  const [root = "build-web", port = "8080"] = process.argv.slice(2);
  serve(root, Number(port)).then(({ port }) => {
    console.log(`halvaro: the web game is at http://127.0.0.1:${port}/ (Ctrl+C stops)`);
  });
}
