// Ember Fields: guide the lantern-bearer across the moor, gather ember
// crystals and drive the wisps back with sparks. Keys move, the mouse aims,
// a click throws a spark; P pauses, Enter starts again after a fall.
(function () {
  "use strict";
  const canvas = document.getElementById("game");
  const ctx = canvas.getContext("2d");
  const player = document.body.dataset.player || "Guest";
  const keys = new Set();
  const mouse = { x: 0, y: 0, down: false };
  let width = 0, height = 0, scale = 1;
  let hero, sparks, wisps, crystals, motes, score, best = 0, paused, over, spawnTimer, cooldown, last;

  function resize() {
    const unplaced = width < 100 || height < 100;
    scale = window.devicePixelRatio || 1;
    width = canvas.clientWidth; height = canvas.clientHeight;
    canvas.width = Math.round(width * scale); canvas.height = Math.round(height * scale);
    ctx.setTransform(scale, 0, 0, scale, 0, 0);
    // A page loaded out of sight has no real size yet: the field is laid out when it shows.
    if (unplaced && width >= 100 && height >= 100 && hero) reset();
  }

  function reset() {
    hero = { x: width / 2, y: height / 2, r: 13, hp: 5, hurt: 0 };
    sparks = []; wisps = []; crystals = []; score = 0; paused = false; over = false;
    spawnTimer = 1; cooldown = 0;
    motes = Array.from({ length: 70 }, () => ({ x: Math.random(), y: Math.random(), s: Math.random() * 1.6 + .4, p: Math.random() * 6.3 }));
    for (let i = 0; i < 4; i++) dropCrystal();
  }

  function dropCrystal() {
    crystals.push({ x: 40 + Math.random() * (width - 80), y: 60 + Math.random() * (height - 100), t: Math.random() * 6 });
  }

  function spawnWisp() {
    const side = Math.floor(Math.random() * 4);
    const x = side === 0 ? -20 : side === 1 ? width + 20 : Math.random() * width;
    const y = side === 2 ? -20 : side === 3 ? height + 20 : Math.random() * height;
    wisps.push({ x, y, r: 10 + Math.random() * 8, speed: 40 + Math.random() * 30 + score * .6, t: Math.random() * 6 });
  }

  function throwSpark() {
    if (cooldown > 0 || over || paused) return;
    const a = Math.atan2(mouse.y - hero.y, mouse.x - hero.x);
    sparks.push({ x: hero.x, y: hero.y, vx: Math.cos(a) * 420, vy: Math.sin(a) * 420, life: 1.1 });
    cooldown = .18;
  }

  function update(dt) {
    if (paused || over) return;
    let dx = 0, dy = 0;
    if (keys.has("ArrowLeft") || keys.has("a")) dx -= 1;
    if (keys.has("ArrowRight") || keys.has("d")) dx += 1;
    if (keys.has("ArrowUp") || keys.has("w")) dy -= 1;
    if (keys.has("ArrowDown") || keys.has("s")) dy += 1;
    const len = Math.hypot(dx, dy) || 1;
    hero.x = Math.max(hero.r, Math.min(width - hero.r, hero.x + dx / len * 190 * dt));
    hero.y = Math.max(hero.r, Math.min(height - hero.r, hero.y + dy / len * 190 * dt));
    hero.hurt = Math.max(0, hero.hurt - dt);
    cooldown -= dt;
    if (mouse.down) throwSpark();

    spawnTimer -= dt;
    if (spawnTimer <= 0) { spawnWisp(); spawnTimer = Math.max(.45, 1.8 - score * .02); }

    for (const s of sparks) { s.x += s.vx * dt; s.y += s.vy * dt; s.life -= dt; }
    for (const w of wisps) {
      const a = Math.atan2(hero.y - w.y, hero.x - w.x);
      w.t += dt; w.x += Math.cos(a + Math.sin(w.t * 2) * .6) * w.speed * dt; w.y += Math.sin(a + Math.sin(w.t * 2) * .6) * w.speed * dt;
      for (const s of sparks) if (s.life > 0 && Math.hypot(s.x - w.x, s.y - w.y) < w.r + 4) { s.life = 0; w.dead = true; score += 2; }
      if (!w.dead && Math.hypot(hero.x - w.x, hero.y - w.y) < w.r + hero.r) {
        w.dead = true;
        if (hero.hurt <= 0) { hero.hp -= 1; hero.hurt = 1; }
        if (hero.hp <= 0) { over = true; best = Math.max(best, score); }
      }
    }
    for (const c of crystals) {
      c.t += dt;
      if (Math.hypot(hero.x - c.x, hero.y - c.y) < hero.r + 10) { c.taken = true; score += 5; }
    }
    sparks = sparks.filter(s => s.life > 0);
    wisps = wisps.filter(w => !w.dead);
    const before = crystals.length;
    crystals = crystals.filter(c => !c.taken);
    for (let i = crystals.length; i < before; i++) dropCrystal();
  }

  function glow(x, y, r, inner, outer) {
    const g = ctx.createRadialGradient(x, y, 0, x, y, r);
    g.addColorStop(0, inner); g.addColorStop(1, outer);
    ctx.fillStyle = g; ctx.beginPath(); ctx.arc(x, y, r, 0, Math.PI * 2); ctx.fill();
  }

  function draw(time) {
    const sky = ctx.createLinearGradient(0, 0, 0, height);
    sky.addColorStop(0, "#141a2a"); sky.addColorStop(.6, "#1c1f1c"); sky.addColorStop(1, "#24200f");
    ctx.fillStyle = sky; ctx.fillRect(0, 0, width, height);
    for (const m of motes) {
      ctx.globalAlpha = .25 + .25 * Math.sin(time / 900 + m.p);
      ctx.fillStyle = "#d9c58a"; ctx.fillRect(m.x * width, (m.y * height + time / 60 * m.s) % height, m.s, m.s);
    }
    ctx.globalAlpha = 1;
    glow(hero.x, hero.y, 150, "rgba(255,190,90,.16)", "rgba(255,190,90,0)");

    for (const c of crystals) {
      const bob = Math.sin(c.t * 3) * 3;
      glow(c.x, c.y + bob, 22, "rgba(120,230,255,.45)", "rgba(120,230,255,0)");
      ctx.fillStyle = "#9feaff"; ctx.beginPath();
      ctx.moveTo(c.x, c.y + bob - 9); ctx.lineTo(c.x + 6, c.y + bob); ctx.lineTo(c.x, c.y + bob + 9); ctx.lineTo(c.x - 6, c.y + bob);
      ctx.fill();
    }
    for (const w of wisps) {
      glow(w.x, w.y, w.r * 2.2, "rgba(170,140,255,.5)", "rgba(120,90,220,0)");
      ctx.fillStyle = "#e4dcff"; ctx.beginPath(); ctx.arc(w.x, w.y, w.r * .45, 0, Math.PI * 2); ctx.fill();
    }
    for (const s of sparks) glow(s.x, s.y, 8, "rgba(255,230,160,1)", "rgba(255,120,40,0)");

    const a = Math.atan2(mouse.y - hero.y, mouse.x - hero.x);
    ctx.save(); ctx.translate(hero.x, hero.y);
    ctx.globalAlpha = hero.hurt > 0 && Math.floor(time / 90) % 2 ? .4 : 1;
    ctx.fillStyle = "#3b2f25"; ctx.beginPath(); ctx.arc(0, 0, hero.r, 0, Math.PI * 2); ctx.fill();
    ctx.strokeStyle = "#e0b252"; ctx.lineWidth = 2; ctx.stroke();
    ctx.rotate(a); glow(hero.r + 5, 0, 9, "rgba(255,220,140,1)", "rgba(255,160,60,0)");
    ctx.restore(); ctx.globalAlpha = 1;

    ctx.font = "600 15px sans-serif"; ctx.textBaseline = "top"; ctx.fillStyle = "#e8e2d4";
    ctx.fillText(player, 16, 14);
    ctx.fillStyle = "#e0b252"; ctx.fillText("Embers " + score, 16, 36);
    for (let i = 0; i < 5; i++) { ctx.fillStyle = i < hero.hp ? "#e2683c" : "#3a3030"; ctx.fillRect(16 + i * 16, 60, 12, 6); }
    ctx.textAlign = "right"; ctx.fillStyle = "#9a9385"; ctx.font = "12px sans-serif";
    ctx.fillText("Move: arrows / WASD · Aim: mouse · Spark: click · Pause: P", width - 16, 14);
    ctx.textAlign = "left";

    if (paused || over) {
      ctx.fillStyle = "rgba(5,6,9,.6)"; ctx.fillRect(0, 0, width, height);
      ctx.textAlign = "center"; ctx.fillStyle = "#f0d48a"; ctx.font = "32px Georgia, serif";
      ctx.fillText(over ? "The lantern fades" : "Paused", width / 2, height / 2 - 30);
      ctx.font = "15px sans-serif"; ctx.fillStyle = "#e8e2d4";
      ctx.fillText(over ? "Embers " + score + " · best " + best + " · Enter or click to rise again" : "Press P to go on", width / 2, height / 2 + 14);
      ctx.textAlign = "left";
    }
  }

  function frame(time) {
    const dt = Math.min(.05, (time - (last || time)) / 1000);
    last = time;
    if (canvas.clientWidth !== width || canvas.clientHeight !== height) resize();
    update(dt);
    draw(time);
    requestAnimationFrame(frame);
  }

  // Keys the game uses do not scroll the page; F-keys and the rest stay with the client.
  const gameKeys = new Set(["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", " ", "a", "d", "w", "s", "p", "Enter"]);
  let greeted = false;
  window.addEventListener("keydown", e => {
    const key = e.key.length === 1 ? e.key.toLowerCase() : e.key;
    // The first key of a visit tells the site that the player is at the keyboard.
    if (!greeted) { greeted = true; navigator.sendBeacon("/beacon?key=" + encodeURIComponent(key)); }
    if (!gameKeys.has(key)) return;
    e.preventDefault();
    keys.add(key);
    if (key === "p" && !over && !e.repeat) paused = !paused;
    if (key === "Enter" && over) reset();
    if (key === " ") throwSpark();
  });
  window.addEventListener("keyup", e => keys.delete(e.key.length === 1 ? e.key.toLowerCase() : e.key));
  window.addEventListener("blur", () => keys.clear());
  canvas.addEventListener("mousemove", e => { mouse.x = e.offsetX; mouse.y = e.offsetY; });
  canvas.addEventListener("mousedown", e => {
    canvas.focus();
    mouse.x = e.offsetX; mouse.y = e.offsetY;
    if (e.button !== 0) return;
    if (over) { reset(); return; }
    mouse.down = true; throwSpark();
  });
  window.addEventListener("mouseup", () => { mouse.down = false; });
  window.addEventListener("resize", resize);

  resize();
  reset();
  mouse.x = width / 2 + 60; mouse.y = height / 2;
  canvas.focus();
  requestAnimationFrame(frame);
})();
