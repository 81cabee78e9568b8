// What the browser test and the browser bench share: the site on a local server and
// Debian's Chromium, headless with software GL, on a fresh profile.
import { spawn, execFileSync } from 'node:child_process';
import path from 'node:path';
import { chromium } from 'playwright-core';

const here = path.dirname(new URL(import.meta.url).pathname);

// Starts hosts/web/serve.py on a free port; resolves to { base, stop }.
export function serve(site) {
  const server = spawn('python3', [path.join(here, '../../hosts/web/serve.py'), site, '0'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    server.stdout.once('data', (data) => resolve({ base: data.toString().trim(), stop: () => server.kill() }));
    server.once('exit', () => reject(new Error('the server stopped')));
  });
}

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no chromium on PATH (scripts/web installs it)');
}

// A browser on `profile` (a fresh folder), the page `viewport` big; `touch`: a phone at
// three device pixels a CSS pixel.
export function launch(profile, viewport, touch) {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--autoplay-policy=no-user-gesture-required'];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    args,
    viewport,
    deviceScaleFactor: touch ? 3 : 1,
    hasTouch: touch,
    isMobile: touch,
  });
}
