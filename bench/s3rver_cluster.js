#!/usr/bin/env node
// s3rver in several worker processes that share one listening port (Node's cluster module
// hands each new connection to the next worker), serving the same read-only folder: an
// S3-compatible server that answers requests side by side, as a provider's does, where one
// s3rver process answers them one at a time.
//
// node s3rver_cluster.js S3RVER_MODULE DIRECTORY ADDRESS PORT WORKERS
'use strict';

const cluster = require('cluster');

const [modulePath, directory, address, port, workers] = process.argv.slice(2);

if (cluster.isPrimary) {
  for (let i = 0; i < Number(workers); ++i) cluster.fork();
  // A worker that dies takes the server with it: a benchmark must not run on fewer.
  cluster.on('exit', () => process.exit(1));
  for (const signal of ['SIGTERM', 'SIGINT']) {
    process.on(signal, () => {
      for (const worker of Object.values(cluster.workers)) worker.kill();
      process.exit(0);
    });
  }
} else {
  const S3rver = require(modulePath);
  new S3rver({ directory, address, port: Number(port), silent: true, vhostBuckets: false }).run(
    error => {
      if (error) {
        console.error(error);
        process.exit(1);
      }
    },
  );
}
