// Collects every Content-Security-Policy violation of every browser context
// the scenarios open, so a scenario that plays through a page the server's
// policy breaks fails, whatever it checks itself.
//
// watchPolicyViolations() wraps playwright's chromium launchers once; each
// context they make then reports (a) the securitypolicyviolation events of
// its pages' frames and (b) the browser's own "Refused to ... Content
// Security Policy" console errors, which also cover frames where no script
// runs (the sandboxed advert creative). takePolicyViolations() returns the
// reports since the last call and forgets them.
import { chromium } from "playwright-core";

const reports = [];
let installed = false;

const BINDING = "__marblethPolicyViolation";

function report(text) {
  reports.push(text);
}

async function watchContext(context) {
  context.on("console", (message) => {
    if (/Content Security Policy/i.test(message.text())) report(`console: ${message.text()}`);
  });
  await context.exposeBinding(BINDING, (source, text) => report(`event: ${text} (${source.frame.url()})`));
  await context.addInitScript((binding) => {
    document.addEventListener("securitypolicyviolation", (event) => {
      const text = `${event.effectiveDirective} blocked ${event.blockedURI || "inline"}` +
        (event.sourceFile ? ` at ${event.sourceFile}:${event.lineNumber}` : "");
      if (typeof globalThis[binding] === "function") globalThis[binding](text);
    });
  }, BINDING);
  return context;
}

export function watchPolicyViolations() {
  if (installed) return;
  installed = true;
  const launchPersistent = chromium.launchPersistentContext.bind(chromium);
  chromium.launchPersistentContext = async (...args) => watchContext(await launchPersistent(...args));
  const launch = chromium.launch.bind(chromium);
  chromium.launch = async (...args) => {
    const browser = await launch(...args);
    const newContext = browser.newContext.bind(browser);
    browser.newContext = async (...contextArgs) => watchContext(await newContext(...contextArgs));
    // (newPage goes through newContext.)
    return browser;
  };
}

export function takePolicyViolations() {
  return reports.splice(0, reports.length);
}
