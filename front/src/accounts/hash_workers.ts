// Credential hashes run in Web Workers on pages without WebCrypto, each in
// the small WebAssembly module of the credential hash: the independent hashes
// of a sign-in then run at the same time on the phone's cores.
import hashModuleBase64 from '@solvane/credential-hash-wasm';

// The worker's whole program. It receives the module's bytes and one job,
// answers `{hex}` or `{hex: null}`, and is ended by the page after.
const WORKER_SOURCE = `
onmessage = async (event) => {
  const { bytes, secret, salt, iterations } = event.data;
  try {
    const imports = { wasi_snapshot_preview1: { proc_exit() { throw new Error('exit'); } } };
    const { instance } = await WebAssembly.instantiate(bytes, imports);
    const m = instance.exports;
    m._initialize();
    const encoder = new TextEncoder();
    const s = encoder.encode(secret);
    const t = encoder.encode(salt);
    const at = m.input_buffer();
    if (s.length + t.length > m.input_capacity()) throw new Error('long');
    new Uint8Array(m.memory.buffer).set(s, at);
    new Uint8Array(m.memory.buffer).set(t, at + s.length);
    if (m.pbkdf2(s.length, t.length, iterations) !== 1) throw new Error('refus');
    const out = m.output_buffer();
    postMessage({ hex: new TextDecoder().decode(new Uint8Array(m.memory.buffer, out, 64).slice()) });
  } catch {
    postMessage({ hex: null });
  }
};
`;

let moduleBytes: Uint8Array | null | undefined;
let workerUrl: string | null | undefined;

function bytes(): Uint8Array | null {
  if (moduleBytes === undefined) {
    try {
      moduleBytes = hashModuleBase64 === '' ? null : Uint8Array.from(atob(hashModuleBase64), (c) => c.charCodeAt(0));
    } catch {
      moduleBytes = null;
    }
  }
  return moduleBytes;
}

function url(): string | null {
  if (workerUrl === undefined) {
    try {
      workerUrl = URL.createObjectURL(new Blob([WORKER_SOURCE], { type: 'text/javascript' }));
    } catch {
      workerUrl = null;
    }
  }
  return workerUrl;
}

/**
 * The hash computed in a worker; null when this page cannot run one (no
 * workers, a refusing security policy, a module that failed), so the caller
 * computes it another way.
 */
export function hash_in_worker(secret: string, saltHex: string, iterations: number): Promise<string | null> {
  const module = bytes();
  const source = typeof Worker === 'undefined' || module === null ? null : url();
  if (source === null || module === null) return Promise.resolve(null);
  return new Promise((resolve) => {
    let worker: Worker;
    try {
      worker = new Worker(source);
    } catch {
      return resolve(null);
    }
    const done = (hex: string | null) => {
      worker.terminate();
      resolve(hex);
    };
    worker.onmessage = (event: MessageEvent<{ hex: string | null }>) => {
      const hex = event.data?.hex;
      done(typeof hex === 'string' && /^[0-9a-f]{64}$/.test(hex) ? hex : null);
    };
    worker.onerror = () => done(null);
    worker.postMessage({ bytes: module, secret, salt: saltHex, iterations });
  });
}
