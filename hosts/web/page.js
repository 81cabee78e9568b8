// The page around the game: the command line from the URL, the data packages (the
// first screens' first, the rest streamed while they play), the save folder on
// IndexedDB, the back button, and the screens before and after the game.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const saveDir = '/save';

  // Only these parameters reach the game, each as its own option: a URL cannot name
  // files or directories.
  const params = new URLSearchParams(window.location.search);
  const args = ['--assets', '/assets', '--save-dir', saveDir];
  for (const name of ['start', 'lang', 'seed', 'ads', 'games', 'window', 'frames']) {
    const value = params.get(name);
    if (value !== null && value !== '') args.push('--' + name, value);
  }
  if (params.has('autoplay')) {
    const profile = params.get('autoplay');
    args.push(['skilled', 'novice', 'beginner'].includes(profile) ? '--autoplay=' + profile : '--autoplay');
  }
  if (params.has('guest')) args.push('--guest');

  // The language the game will pick: the URL's, else the browser's (as the game reads it).
  const language = (params.get('lang') || navigator.language || 'en').slice(0, 2).toLowerCase();

  const page = {
    started: false,
    quit: false,
    failed: false,
    saves: 0, // save-folder syncs finished
    later: [], // packages that arrived after the start
    state() {
      return page.started && !page.quit ? JSON.parse(UTF8ToString(Module._tarvolin_state())) : null;
    },
    back() {
      if (page.started && !page.quit) Module._tarvolin_back();
    },
  };
  window.tarvolin = page;

  // --- the save folder -----------------------------------------------------------------
  let syncing = false;
  let syncAgain = false;
  function syncSaves() {
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, (error) => {
      syncing = false;
      if (error) console.warn('tarvolin: could not store the save folder', error);
      else page.saves++;
      if (syncAgain) {
        syncAgain = false;
        syncSaves();
      }
    });
  }

  function mountSaves() {
    FS.mkdir(saveDir);
    FS.mount(FS.filesystems.IDBFS, {}, saveDir);
    // Every file written into the folder is stored once the frame that wrote it is over
    // (a save is written beside and renamed into place within one frame).
    const close = FS.close;
    let pending = false;
    FS.close = function (stream) {
      const result = close.apply(this, arguments);
      if (stream && stream.path && stream.path.startsWith(saveDir + '/') && (stream.flags & 3) !== 0 && !pending) {
        pending = true;
        setTimeout(() => {
          pending = false;
          syncSaves();
        }, 0);
      }
      return result;
    };
    Module.addRunDependency('saves');
    FS.syncfs(true, (error) => {
      if (error) console.warn('tarvolin: could not read the save folder', error);
      Module.removeRunDependency('saves');
    });
  }

  // --- loading -------------------------------------------------------------------------
  function setProgress(fraction, text) {
    $('fill').style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + '%';
    if (text) $('status').textContent = text;
  }

  function addScript(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = () => reject(new Error('cannot load ' + src));
      document.body.appendChild(script);
    });
  }

  // A package that arrives after the start: its files appear in the file system when
  // it has been read (the packager's run dependency).
  function streamPackage(name) {
    return addScript('data/' + name + '.js')
      .then(() => new Promise((resolve) => {
        const wait = () => (Module.arrived[name] ? resolve() : setTimeout(wait, 100));
        wait();
      }))
      .then(() => {
        page.later.push(name);
        if (name === 'sounds' && !page.quit) Module._tarvolin_sounds_arrived();
      }, (error) => console.warn('tarvolin:', error.message));
  }

  function failed(why) {
    if (page.failed) return;
    page.failed = true;
    console.warn('tarvolin:', why);
    $('loading').hidden = true;
    $('back').hidden = true;
    canvas.hidden = true;
    $('failed').hidden = false;
  }

  // The game paces its steps by the animation frame's own time, which follows the
  // display's refresh, rather than by when the frame's script happens to run.
  const requestFrame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => requestFrame((time) => {
    Module.frameTime = time;
    callback(time);
  });

  window.Module = {
    canvas,
    arguments: args,
    arrived: {},
    locateFile: (path) => (path.endsWith('.data') ? 'data/' + path : path),
    preRun: [mountSaves],
    print: (text) => console.log(text),
    printErr: (text) => console.log(text), // the engine's log; failures show on the page
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) setProgress(Number(m[1]) / Number(m[2]), 'Loading… ' + Math.round(Number(m[1]) / 1048576) + ' MB');
    },
    monitorRunDependencies: (left) => {
      if (left === 0 && !page.started) setProgress(1, 'Starting…');
    },
    onAbort: (what) => failed('stopped: ' + what),
    tarvolinStarted() {
      page.started = true;
      $('loading').hidden = true;
      $('back').hidden = false;
      canvas.focus();
      streamRest();
    },
    tarvolinQuit() {
      page.quit = true;
      syncSaves();
      canvas.hidden = true;
      $('back').hidden = true;
      $('thanks').hidden = false;
    },
    tarvolinFailed() {
      failed('the game did not start (see the log above)');
    },
  };

  // The packager's loaders say when a package's files are in place by removing its
  // run dependency; after the start that is the only sign.
  function watchArrivals() {
    const remove = Module.removeRunDependency;
    Module.removeRunDependency = function (id) {
      const m = /^datafile_(?:.*\/)?([^/]+)\.data$/.exec(id || '');
      if (m) Module.arrived[m[1]] = true;
      return remove.apply(this, arguments);
    };
  }

  let packages = null;
  function streamRest() {
    const others = Object.entries(packages.languages).filter(([code]) => code !== firstLanguage).map(([, p]) => p);
    let chain = Promise.resolve();
    for (const name of [...packages.later, ...others]) chain = chain.then(() => streamPackage(name));
  }

  let firstLanguage = 'en';
  fetch('data/packages.json')
    .then((response) => {
      if (!response.ok) throw new Error('no data/packages.json');
      return response.json();
    })
    .then((list) => {
      packages = list;
      firstLanguage = packages.languages[language] ? language : 'en';
      const first = [...packages.first, packages.languages[firstLanguage]];
      return first.reduce((chain, name) => chain.then(() => addScript('data/' + name + '.js')), Promise.resolve());
    })
    .then(() => addScript('tarvolin.js'))
    .then(() => watchArrivals())
    .catch((error) => failed(error.message));

  // --- the page around the game ---------------------------------------------------------
  $('back').addEventListener('click', (event) => {
    event.preventDefault();
    page.back();
    canvas.focus();
  });
  // The tab hidden is the app in the background: the game pauses and the saves are stored.
  document.addEventListener('visibilitychange', () => {
    if (!page.started || page.quit) return;
    Module._tarvolin_hidden(document.hidden ? 1 : 0);
    if (document.hidden) syncSaves();
  });
  window.addEventListener('pagehide', () => {
    if (page.started && !page.quit) syncSaves();
  });
})();
