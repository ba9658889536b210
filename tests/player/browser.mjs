// Headless Chromium for the tests' players, on a fresh profile that
// closeBrowser removes.
//
// Chromium listens on a local socket in a folder it makes in the temporary
// folder, and a local socket's path holds at most 107 bytes: below a long
// temporary folder it cannot start. Its profile and temporary files then go
// to a private folder in /tmp instead.

import { chromium } from "playwright-core";
import { mkdtemp, rm } from "node:fs/promises";
import os from "node:os";
import path from "node:path";

const socketTail = "/org.chromium.Chromium.XXXXXX/SingletonSocket".length;
const socketPathLimit = 107;

const commonArgs = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                    "--disable-background-networking", "--disable-component-update", "--disable-sync"];

export async function launchBrowser({ executablePath, prefix, args = [], viewport }) {
  // mkdtemp adds six characters to the prefix.
  const fits = (parent) => path.join(parent, prefix).length + 6 + socketTail <= socketPathLimit;
  const folder = await mkdtemp(path.join(fits(os.tmpdir()) ? os.tmpdir() : "/tmp", prefix));
  const profile = path.join(folder, "profile");
  try {
    const context = await chromium.launchPersistentContext(profile, {
      executablePath,
      headless: true,
      args: [...commonArgs, ...args],
      env: { ...process.env, TMPDIR: folder },
      viewport,
      deviceScaleFactor: 1,
    });
    return { context, folder };
  } catch (error) {
    await rm(folder, { recursive: true, force: true });
    throw error;
  }
}

export async function closeBrowser(browser) {
  if (!browser)
    return;
  await browser.context.close().catch(() => {});
  await rm(browser.folder, { recursive: true, force: true });
}
