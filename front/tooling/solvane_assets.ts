// Adds the application's static files to the bundle: everything under
// assets/ (logos, favicon) except the style sheet, which the bundle imports,
// the screen icons under our own names, and the site icons rasterised from
// assets/favicon.svg. The publisher's logo, signature and stamp of the
// certificates are rasterised the same way and reach the script as PNG data
// addresses (module "virtual:solvane-issuer"), ready for the viewer, the
// print page and the PDF writer alike.
/// <reference types="node" />
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, relative, sep } from 'node:path';
import type { Plugin } from 'vite';
import { ICON_SOURCES } from './icon_names';

const PNG_SIZES: ReadonlyArray<[string, number]> = [
  ['favicon-16x16.png', 16],
  ['favicon-32x32.png', 32],
  ['favicon-48x48.png', 48],
  ['apple-touch-icon.png', 180],
  ['icon-192.png', 192],
  ['icon-256.png', 256],
  ['icon-512.png', 512],
];
const ICO_SIZES = [16, 32, 48];

function filesUnder(folder: string): string[] {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    return statSync(path).isDirectory() ? filesUnder(path) : [path];
  });
}

function rasterise(svgPath: string, size: number): Buffer {
  return execFileSync('rsvg-convert', ['-w', String(size), '-h', String(size), svgPath]);
}

// About 300 dots per inch at the largest size the certificate gives them.
const ISSUER_IMAGES: ReadonlyArray<[string, string, number]> = [
  ['logo', 'logo-veldor.svg', 480],
  ['signature', 'signature-veldor.svg', 480],
  ['cachet', 'cachet-veldor.svg', 400],
];
const ISSUER_MODULE = 'virtual:solvane-issuer';

function issuerModule(assetsFolder: string): string {
  const lines = ISSUER_IMAGES.map(([name, file, width]) => {
    const png = execFileSync('rsvg-convert', ['-w', String(width), join(assetsFolder, 'medias', 'emetteur', file)]);
    return `export const ${name} = ${JSON.stringify(`data:image/png;base64,${png.toString('base64')}`)};`;
  });
  return lines.join('\n');
}

// An .ico holding PNG images, which every current browser and Windows reads.
function icoFromPngs(pngs: ReadonlyArray<[number, Buffer]>): Buffer {
  const header = Buffer.alloc(6 + 16 * pngs.length);
  header.writeUInt16LE(0, 0);
  header.writeUInt16LE(1, 2);
  header.writeUInt16LE(pngs.length, 4);
  let offset = header.length;
  pngs.forEach(([size, png], i) => {
    const entry = 6 + 16 * i;
    header.writeUInt8(size >= 256 ? 0 : size, entry);
    header.writeUInt8(size >= 256 ? 0 : size, entry + 1);
    header.writeUInt16LE(1, entry + 4);
    header.writeUInt16LE(32, entry + 6);
    header.writeUInt32LE(png.length, entry + 8);
    header.writeUInt32LE(offset, entry + 12);
    offset += png.length;
  });
  return Buffer.concat([header, ...pngs.map(([, png]) => png)]);
}

/** Every generated or copied file, by its path inside the bundle. */
export function staticFiles(assetsFolder: string): Map<string, Buffer | string> {
  const files = new Map<string, Buffer | string>();
  for (const path of filesUnder(assetsFolder)) {
    if (path.endsWith('.css')) continue;
    files.set(relative(assetsFolder, path).split(sep).join('/'), readFileSync(path));
  }
  const require = createRequire(import.meta.url);
  const iconFolder = join(require.resolve('lucide-static/package.json'), '..', 'icons');
  for (const [name, source] of Object.entries(ICON_SOURCES)) {
    // The licence comment stays: the icon set asks for it.
    files.set(`icones/${name}.svg`, readFileSync(join(iconFolder, `${source}.svg`), 'utf8'));
  }
  const favicon = join(assetsFolder, 'favicon.svg');
  for (const [name, size] of PNG_SIZES) files.set(name, rasterise(favicon, size));
  files.set('medias/logos/logo-solvane-512.png', rasterise(favicon, 512));
  files.set('favicon.ico', icoFromPngs(ICO_SIZES.map((s) => [s, rasterise(favicon, s)])));
  return files;
}

export function solvaneAssets(assetsFolder: string): Plugin {
  let files: Map<string, Buffer | string> | undefined;
  const all = () => (files ??= staticFiles(assetsFolder));
  let issuer: string | undefined;
  return {
    name: 'solvane-assets',
    resolveId(id) {
      return id === ISSUER_MODULE ? `\0${ISSUER_MODULE}` : null;
    },
    load(id) {
      if (id !== `\0${ISSUER_MODULE}`) return null;
      return (issuer ??= issuerModule(assetsFolder));
    },
    generateBundle() {
      for (const [fileName, source] of all()) this.emitFile({ type: 'asset', fileName, source });
    },
    configureServer(server) {
      server.middlewares.use((req, res, next) => {
        const path = decodeURIComponent((req.url ?? '').split('?')[0] ?? '').replace(/^\/+/, '');
        const body = all().get(path);
        if (body === undefined) return next();
        res.setHeader('Content-Type', path.endsWith('.svg') ? 'image/svg+xml' : 'application/octet-stream');
        res.end(body);
      });
    },
  };
}
