// Fixed-function OpenGL on WebGL 2: what emscripten's legacy-GL emulation lacks or draws
// differently from a desktop driver, mended once here so the drawing code stays the same on
// every system. Linked with --js-library after the emulation, whose entry points it wraps.
//
// - glBegin/glEnd are recorded here (the vertex, colour, texture coordinate and normal calls
//   the engine makes), each vertex with the colour, texture coordinate and normal current
//   when it was given (the emulation lays a vertex out by the calls it sees,
//   so a colour given once before the vertices drew nothing), then handed to the emulation
//   as primitives WebGL has: quads and quad strips as triangles, polygons as fans, lines
//   wider than one pixel or smoothed as screen-space quads, smoothed points as discs
//   (WebGL draws every line one pixel wide, none smoothed, and points square).
// - Textures: WebGL 2 takes only OpenGL ES 3's format combinations and has no default
//   texture to set parameters on.
// - Vertex arrays in several buffers: each attribute is read from the buffer that was bound
//   when its pointer was given (the emulation reads them all from the last one bound).
// - gluLookAt multiplies the current matrix as GLU does; gluBuild2DMipmaps uploads and
//   lets WebGL build the levels.
// - Lights and materials: spot and attenuation parameters are accepted; the fixed-function
//   light and material state reaches programs that read it (gl_LightSource[0],
//   gl_FrontLightProduct[0], gl_FrontMaterial, gl_NormalMatrix) as uniforms.
// - Shaders are compiled as GLSL ES 3.00 (derivatives; a #version line the emulation's
//   declarations cannot push out of first place).
// - The ARB and EXT names of core entry points; glMapBuffer reads the buffer into memory.

var LibraryLegacyGL = {
  // $GLEmulation comes first: the emulation's own objects depend on each other in a circle,
  // and entering it there emits them in the order they need.
  $LegacyGL__deps: ['$GLEmulation', '$GLImmediate', 'glEnable', 'glDisable', 'glColor4f', 'vellaEmuBegin', 'vellaEmuEnd',
                    'vellaEmuVertex4f', 'vellaEmuColor4f', 'vellaEmuTexCoord2f', 'vellaEmuNormal3f'],
  $LegacyGL__postset: 'LegacyGL.install();',
  $LegacyGL: {
    // Per vertex: position (4), colour (4), texture coordinate (2), normal (3).
    FLOATS: 13,
    recording: false,
    mode: 0,
    count: 0,
    data: null,
    usesTexCoord: false,
    usesNormal: false,
    color: [1, 1, 1, 1],
    texCoord: [0, 0],
    normal: [0, 0, 1],
    lineWidth: 1,
    lineSmooth: false,
    pointSmooth: false,
    lightUniforms: {},

    install: function() {
      LegacyGL.data = new Float32Array(LegacyGL.FLOATS * 1024);
      // The emulation drops the capabilities WebGL lacks in its own glEnable, which it puts
      // in place when it starts (before or after this, as the build orders it); line and
      // point smoothing are noted on the way in.
      if (GLEmulation.hasRunInit) {
        LegacyGL.noteSmoothing();
      } else {
        var init = GLEmulation.init;
        GLEmulation.init = function() {
          init.apply(GLEmulation, arguments);
          LegacyGL.noteSmoothing();
        };
      }
      // Every draw of the emulation goes through flush: the light and material state is
      // sent to the program in use just before it.
      var flush = GLImmediate.flush;
      GLImmediate.flush = function() {
        LegacyGL.sendLighting();
        return flush.apply(GLImmediate, arguments);
      };
      // A renderer points every attribute into the one buffer bound at the draw; each is
      // pointed afterwards at the buffer that was bound when its pointer was given.
      var createRenderer = GLImmediate.createRenderer;
      GLImmediate.createRenderer = function() {
        var renderer = createRenderer.apply(GLImmediate, arguments);
        var prepare = renderer.prepare;
        renderer.prepare = function() {
          prepare.call(renderer);
          LegacyGL.pointAttributesAtTheirBuffers(renderer);
        };
        return renderer;
      };
      Browser.moduleContextCreatedCallbacks.push(function() {
        var shaderSource = GLctx.shaderSource.bind(GLctx);
        GLctx.shaderSource = function(shader, source) {
          var fragment = GLctx.getShaderParameter(shader, GLctx.SHADER_TYPE) == GLctx.FRAGMENT_SHADER;
          shaderSource(shader, LegacyGL.translateShader(source, fragment));
        };
      });
    },

    noteSmoothing: function() {
      var enable = _glEnable, disable = _glDisable;
      var note = function(cap, on) {
        if (cap == 0xB20 /* GL_LINE_SMOOTH */) LegacyGL.lineSmooth = on;
        if (cap == 0xB10 /* GL_POINT_SMOOTH */) LegacyGL.pointSmooth = on;
      };
      _glEnable = _emscripten_glEnable = function(cap) {
        note(cap, true);
        enable(cap);
      };
      _glDisable = _emscripten_glDisable = function(cap) {
        note(cap, false);
        disable(cap);
      };
    },

    // Every shader is compiled as GLSL ES 3.00, the version in which WebGL 2 has derivatives
    // (dFdx, dFdy); its #version line replaces the desktop one, which the emulation's
    // declarations have pushed out of first place. The fixed-function state the source reads
    // is declared under the emulation's uniform names.
    translateShader: function(source, fragment) {
      var replacements = [
        [/gl_LightSource\[0\]\.position/g, 'u_lightPosition0', 'uniform vec4 u_lightPosition0;'],
        [/gl_FrontLightProduct\[0\]\.ambient/g, '(u_lightAmbient0 * u_materialAmbient)',
         'uniform vec4 u_lightAmbient0; uniform vec4 u_materialAmbient;'],
        [/gl_FrontLightProduct\[0\]\.diffuse/g, '(u_lightDiffuse0 * u_materialDiffuse)',
         'uniform vec4 u_lightDiffuse0; uniform vec4 u_materialDiffuse;'],
        [/gl_FrontLightProduct\[0\]\.specular/g, '(u_lightSpecular0 * u_materialSpecular)',
         'uniform vec4 u_lightSpecular0; uniform vec4 u_materialSpecular;'],
        [/gl_FrontMaterial\.shininess/g, 'u_materialShininess', 'uniform float u_materialShininess;'],
        [/gl_FrontMaterial\.emission/g, 'u_materialEmission', 'uniform vec4 u_materialEmission;'],
        // The emulation has already turned the gl_Normal in gl_NormalMatrix into a_normal.
        [/\b(gl_NormalMatrix|a_normalMatrix)\b/g, 'u_normalMatrix', 'uniform mat3 u_normalMatrix;'],
      ];
      var declarations = [];
      var body = source.replace(/^[ \t]*#(version|extension)[^\n]*\n?/gm, '');
      replacements.forEach(function(r) {
        if (!r[0].test(body)) return;
        body = body.replace(r[0], r[1]);
        r[2].split(';').forEach(function(d) {
          d = d.trim();
          if (d && declarations.indexOf(d + ';') < 0) declarations.push(d + ';');
        });
      });
      body = body.replace(/\btexture2D\b/g, 'texture');
      if (fragment) {
        body = body.replace(/\bvarying\b/g, 'in').replace(/\bgl_FragColor\b/g, 'fragColor');
        // The declarations come before the emulation's precision statement.
        declarations.unshift('precision highp float;');
        declarations.push('out vec4 fragColor;');
      } else {
        body = body.replace(/\battribute\b/g, 'in').replace(/\bvarying\b/g, 'out');
      }
      return ['#version 300 es'].concat(declarations).join('\n') + '\n' + body;
    },

    // Client attribute (the emulation's numbering) -> the pointer as given and the buffer
    // bound then (the emulation rewrites the pointer while it prepares a draw).
    pointers: {},

    setPointer: function(attribute, size, type, stride, pointer) {
      LegacyGL.pointers[attribute] = {buffer: GLctx.currentArrayBufferBinding, size: size, type: type,
                                      stride: stride, pointer: pointer};
    },

    pointAttributesAtTheirBuffers: function(renderer) {
      if (!GLctx.currentArrayBufferBinding) return;
      var I = GLImmediate;
      var point = function(location, attribute, normalized) {
        var a = LegacyGL.pointers[attribute];
        if (!a || !a.buffer || !I.enabledClientAttributes[attribute] || !(location >= 0)) return;
        GLctx.bindBuffer(GLctx.ARRAY_BUFFER, GL.buffers[a.buffer]);
        GLctx.vertexAttribPointer(location, a.size, a.type, normalized, a.stride, a.pointer);
      };
      point(renderer.positionLocation, I.VERTEX, false);
      if (renderer.hasNormal) point(renderer.normalLocation, I.NORMAL, true);
      if (renderer.hasTextures) {
        for (var i = 0; i < I.MAX_TEXTURES; i++) point(renderer.texCoordLocations[i], I.TEXTURE0 + i, false);
      }
      GLctx.bindBuffer(GLctx.ARRAY_BUFFER, GL.buffers[GLctx.currentArrayBufferBinding]);
    },

    sendLighting: function() {
      var id = GL.currProgram;
      if (!id) return;
      var program = GL.programs[id];
      var names = ['u_lightPosition0', 'u_lightAmbient0', 'u_lightDiffuse0', 'u_lightSpecular0',
                   'u_materialAmbient', 'u_materialDiffuse', 'u_materialSpecular',
                   'u_materialEmission', 'u_materialShininess'];
      var locations = LegacyGL.lightUniforms[id];
      if (!locations || locations.program !== program) {
        locations = {program: program, any: false};
        names.forEach(function(n) {
          locations[n] = GLctx.getUniformLocation(program, n);
          locations.any = locations.any || !!locations[n];
        });
        LegacyGL.lightUniforms[id] = locations;
      }
      if (!locations.any) return;
      var E = GLEmulation;
      var vectors = [['u_lightPosition0', E.lightPosition[0]], ['u_lightAmbient0', E.lightAmbient[0]],
                     ['u_lightDiffuse0', E.lightDiffuse[0]], ['u_lightSpecular0', E.lightSpecular[0]],
                     ['u_materialAmbient', E.materialAmbient], ['u_materialDiffuse', E.materialDiffuse],
                     ['u_materialSpecular', E.materialSpecular], ['u_materialEmission', E.materialEmission]];
      vectors.forEach(function(v) {
        if (locations[v[0]]) GLctx.uniform4fv(locations[v[0]], v[1]);
      });
      if (locations.u_materialShininess) GLctx.uniform1f(locations.u_materialShininess, E.materialShininess[0]);
    },

    begin: function(mode) {
      LegacyGL.recording = true;
      LegacyGL.mode = mode;
      LegacyGL.count = 0;
      LegacyGL.usesTexCoord = false;
      LegacyGL.usesNormal = false;
    },

    vertex: function(x, y, z, w) {
      var F = LegacyGL.FLOATS;
      if ((LegacyGL.count + 1) * F > LegacyGL.data.length) {
        var grown = new Float32Array(LegacyGL.data.length * 2);
        grown.set(LegacyGL.data);
        LegacyGL.data = grown;
      }
      var d = LegacyGL.data, o = LegacyGL.count * F, c = LegacyGL.color, t = LegacyGL.texCoord, n = LegacyGL.normal;
      d[o] = x; d[o + 1] = y; d[o + 2] = z; d[o + 3] = w;
      d[o + 4] = c[0]; d[o + 5] = c[1]; d[o + 6] = c[2]; d[o + 7] = c[3];
      d[o + 8] = t[0]; d[o + 9] = t[1];
      d[o + 10] = n[0]; d[o + 11] = n[1]; d[o + 12] = n[2];
      LegacyGL.count++;
    },

    // Hands vertices (indices into the recording) to the emulation, every attribute of every
    // vertex in the same order, so its interleaved layout holds. Lists of separate triangles,
    // lines or points go in pieces the emulation's vertex buffers can hold.
    submit: function(mode, indices) {
      var piece = mode == 0x4 /* GL_TRIANGLES */ || mode == 0x1 /* GL_LINES */ || mode == 0x0 /* GL_POINTS */ ?
          LegacyGL.PIECE : indices.length;
      for (var first = 0; first < indices.length; first += piece) {
        LegacyGL.submitPiece(mode, indices, first, Math.min(first + piece, indices.length));
      }
    },

    // Vertices per piece: a multiple of 2 and 3, well inside the emulation's largest
    // temporary buffer (GL_MAX_TEMP_BUFFER_SIZE, 2 MB) at its widest vertex.
    PIECE: 6 * 4096,

    submitPiece: function(mode, indices, first, end) {
      var d = LegacyGL.data, F = LegacyGL.FLOATS;
      var color = LegacyGL.programReadsColor();
      _vellaEmuBegin(mode);
      for (var i = first; i < end; i++) {
        var o = indices[i] * F;
        if (LegacyGL.usesTexCoord) _vellaEmuTexCoord2f(d[o + 8], d[o + 9]);
        if (LegacyGL.usesNormal) _vellaEmuNormal3f(d[o + 10], d[o + 11], d[o + 12]);
        if (color) _vellaEmuColor4f(d[o + 4], d[o + 5], d[o + 6], d[o + 7]);
        _vellaEmuVertex4f(d[o], d[o + 1], d[o + 2], d[o + 3]);
      }
      _vellaEmuEnd();
    },

    // A program without a colour input would make the emulation point a missing attribute at
    // the colours, which leaves an error for glGetError.
    colorInputs: {},
    programReadsColor: function() {
      var id = GL.currProgram;
      if (!id) return true;
      var program = GL.programs[id];
      var known = LegacyGL.colorInputs[id];
      if (!known || known.program !== program) {
        known = {program: program, reads: GLctx.getAttribLocation(program, 'a_color') >= 0};
        LegacyGL.colorInputs[id] = known;
      }
      return known.reads;
    },

    range: function(first, count) {
      var list = [];
      for (var i = 0; i < count; i++) list.push(first + i);
      return list;
    },

    quadsAsTriangles: function(count) {
      var list = [];
      for (var q = 0; q + 3 < count; q += 4) list.push(q, q + 1, q + 2, q, q + 2, q + 3);
      return list;
    },

    // The segments of a line primitive as index pairs.
    lineSegments: function(mode, count) {
      var list = [];
      var step = mode == 0x1 /* GL_LINES */ ? 2 : 1;
      for (var i = 0; i + 1 < count; i += step) list.push(i, i + 1);
      if (mode == 0x2 /* GL_LINE_LOOP */ && count > 2) list.push(count - 1, 0);
      return list;
    },

    end: function() {
      LegacyGL.recording = false;
      var mode = LegacyGL.mode, count = LegacyGL.count;
      var isLine = mode == 0x1 || mode == 0x2 || mode == 0x3;
      if (isLine && (LegacyGL.lineWidth > 1 || LegacyGL.smoothLines())) {
        LegacyGL.drawWideLines(LegacyGL.lineSegments(mode, count));
      } else if (mode == 0x0 /* GL_POINTS */ && LegacyGL.pointSmooth && GLctx.isEnabled(GLctx.BLEND)) {
        LegacyGL.drawRoundPoints(count);
      } else if (mode == 0x7 /* GL_QUADS */) {
        LegacyGL.submit(0x4, LegacyGL.quadsAsTriangles(count));
      } else if (mode == 0x8 /* GL_QUAD_STRIP */) {
        LegacyGL.submit(0x5, LegacyGL.range(0, count - (count % 2)));
      } else if (mode == 0x9 /* GL_POLYGON */) {
        LegacyGL.submit(0x6, LegacyGL.range(0, count));
      } else {
        LegacyGL.submit(mode, LegacyGL.range(0, count));
      }
    },

    // Smoothed lines show only where they are blended over what is behind them.
    smoothLines: function() {
      return LegacyGL.lineSmooth && GLctx.isEnabled(GLctx.BLEND);
    },

    // Across a line, from one side to the other: offsets from its middle in pixels and the
    // share of its alpha there. A smoothed line is as wide as the desktop driver's quad: half
    // its width and half a pixel on each side (a pixel on each side below a pixel's width),
    // its coverage falling off linearly over that outer pixel.
    lineProfile: function() {
      // Below a pixel a desktop driver draws a line one pixel wide.
      var half = Math.max(LegacyGL.lineWidth, 1) / 2;
      if (!LegacyGL.smoothLines()) return [[-half, 1], [half, 1]];
      var inner = half - 0.5, outer = half + 0.5;
      if (inner <= 0) return [[-1, 0], [0, 1], [1, 0]];
      return [[-outer, 0], [-inner, 1], [inner, 1], [outer, 0]];
    },

    // Along a segment `length` pixels long, from its start: distances in pixels and the
    // share of the alpha there. A smoothed segment reaches half a pixel past each end and
    // fades in and out over the pixel centred on each end, the fade split at the end so
    // that where it meets the fade across the triangles come closer to the product of the
    // two; one shorter than a pixel peaks at its length in the middle, as the desktop
    // driver's coverage does.
    lineStations: function(length) {
      if (!LegacyGL.smoothLines()) return [[0, 1], [length, 1]];
      if (length < 1) return [[-0.5, 0], [length / 2, length], [length + 0.5, 0]];
      return [[-0.5, 0], [0, 0.5], [0.5, 1], [length - 0.5, 1], [length, 0.5], [length + 0.5, 0]];
    },

    // A new recorded vertex between recorded vertices a and b (t from 0 to 1, or beyond);
    // its index.
    mix: function(a, b, t) {
      LegacyGL.vertex(0, 0, 0, 0);
      var F = LegacyGL.FLOATS, d = LegacyGL.data, o = (LegacyGL.count - 1) * F;
      for (var i = 0; i < F; i++) d[o + i] = d[a * F + i] + (d[b * F + i] - d[a * F + i]) * t;
      return LegacyGL.count - 1;
    },

    // Vertices placed in pixels around recorded ones: each recorded position is taken to clip
    // space, moved there, and taken back through the inverse of the projection and
    // model-view, so the matrices, the program and its inputs stay as they are. The new
    // vertex takes the recorded one's colour (its alpha scaled), texture coordinate and
    // normal.
    screenSpace: function() {
      var mat4 = GLImmediate.matrixLib.mat4;
      var toClip = mat4.multiply(GLImmediate.matrix[1], GLImmediate.matrix[0], mat4.create());
      var fromClip = mat4.inverse(toClip, mat4.create());
      if (!fromClip) return null;
      var viewport = GLctx.getParameter(GLctx.VIEWPORT);
      var F = LegacyGL.FLOATS;
      return {
        // One pixel in normalised device units, across and up.
        pixelX: 2 / viewport[2],
        pixelY: 2 / viewport[3],
        clip: function(vertex) {
          var o = vertex * F;
          return mat4.multiplyVec4(toClip, Array.from(LegacyGL.data.subarray(o, o + 4)), []);
        },
        // A vertex dx, dy normalised device units from clip position c of recorded vertex
        // `from`; its index.
        place: function(c, from, dx, dy, alphaShare) {
          var p = mat4.multiplyVec4(fromClip, [c[0] + dx * c[3], c[1] + dy * c[3], c[2], c[3]], []);
          LegacyGL.vertex(p[0] / p[3], p[1] / p[3], p[2] / p[3], 1);
          var o = (LegacyGL.count - 1) * F;
          LegacyGL.data.copyWithin(o + 4, from * F + 4, from * F + F);
          LegacyGL.data[o + 7] *= alphaShare;
          return LegacyGL.count - 1;
        },
      };
    },

    // Each segment becomes a grid of quads, along it as lineStations and across it as
    // lineProfile lay them out.
    drawWideLines: function(segments) {
      var screen = LegacyGL.screenSpace();
      if (!screen) return;
      var profile = LegacyGL.lineProfile();
      var recorded = LegacyGL.count;
      var triangles = [];
      for (var s = 0; s + 1 < segments.length; s += 2) {
        var a = segments[s], b = segments[s + 1];
        var ca = screen.clip(a), cb = screen.clip(b);
        if (ca[3] <= 0 || cb[3] <= 0) continue;
        var dx = (cb[0] / cb[3] - ca[0] / ca[3]) / screen.pixelX;
        var dy = (cb[1] / cb[3] - ca[1] / ca[3]) / screen.pixelY;
        var length = Math.sqrt(dx * dx + dy * dy);
        if (length == 0) continue;
        var nx = -dy / length * screen.pixelX, ny = dx / length * screen.pixelY;
        var grid = LegacyGL.lineStations(length).map(function(station) {
          var v = LegacyGL.mix(a, b, station[0] / length), c = screen.clip(v);
          return profile.map(function(p) {
            return screen.place(c, v, nx * p[0], ny * p[0], p[1] * station[1]);
          });
        });
        for (var i = 0; i + 1 < grid.length; i++) {
          for (var j = 0; j + 1 < profile.length; j++) {
            triangles.push(grid[i][j], grid[i + 1][j], grid[i + 1][j + 1], grid[i][j], grid[i + 1][j + 1], grid[i][j + 1]);
          }
        }
      }
      LegacyGL.submit(0x4, triangles);
      LegacyGL.count = recorded;
    },

    // Smoothed points are drawn as the desktop driver draws them (WebGL's points are
    // squares): a disc with a hard rim, as wide as the point size (two pixels up to that
    // size); inside the circle a pixel within the rim the alpha is raised by
    // (1 - d) / (1 - k), d the squared distance from the centre and k that of the inner
    // circle, both over the squared radius, and the colour takes at most full alpha.
    pointRings: function(radius) {
      var inner = radius - 1;
      if (inner <= 0) return [[0, 1], [radius, 1]];
      var k = inner * inner / (radius * radius), rings = [], STEPS = 2;
      for (var i = 0; i <= STEPS; i++) {
        var s = inner * i / STEPS;
        rings.push([s, (1 - s * s / (radius * radius)) / (1 - k)]);
      }
      rings.push([radius, 1]);
      return rings;
    },

    drawRoundPoints: function(count) {
      var screen = LegacyGL.screenSpace();
      if (!screen) return;
      var size = GLEmulation.pointSize;
      var rings = LegacyGL.pointRings(size <= 2 ? 1 : size / 2);
      var SIDES = 24;
      var recorded = LegacyGL.count;
      var triangles = [];
      for (var v = 0; v < count; v++) {
        var c = screen.clip(v);
        if (c[3] <= 0) continue;
        var alpha = LegacyGL.data[v * LegacyGL.FLOATS + 7];
        // The share of the alpha at a factor, so that the alpha is at most 1.
        var share = function(factor) { return alpha > 0 ? Math.min(factor, 1 / alpha) : 0; };
        var centre = screen.place(c, v, 0, 0, share(rings[0][1]));
        var previous = null;
        for (var r = 1; r < rings.length; r++) {
          var ring = [];
          for (var k = 0; k < SIDES; k++) {
            var x = Math.cos(k * 2 * Math.PI / SIDES) * screen.pixelX * rings[r][0];
            var y = Math.sin(k * 2 * Math.PI / SIDES) * screen.pixelY * rings[r][0];
            ring.push(screen.place(c, v, x, y, share(rings[r][1])));
          }
          for (var k = 0; k < SIDES; k++) {
            var next = (k + 1) % SIDES;
            if (!previous) {
              triangles.push(centre, ring[k], ring[next]);
            } else {
              triangles.push(previous[k], ring[k], ring[next], previous[k], ring[next], previous[next]);
            }
          }
          previous = ring;
        }
      }
      LegacyGL.submit(0x4, triangles);
      LegacyGL.count = recorded;
    },
  },

  // The emulation's own immediate-mode entry points, kept under new names before the ones
  // below take their place.
  vellaEmuBegin: LibraryManager.library.glBegin,
  vellaEmuBegin__deps: LibraryManager.library.glBegin__deps,
  vellaEmuEnd: LibraryManager.library.glEnd,
  vellaEmuEnd__deps: LibraryManager.library.glEnd__deps,
  vellaEmuVertex4f: LibraryManager.library.glVertex4f,
  vellaEmuVertex4f__deps: LibraryManager.library.glVertex4f__deps,
  vellaEmuColor4f: LibraryManager.library.glColor4f,
  vellaEmuColor4f__deps: LibraryManager.library.glColor4f__deps,
  vellaEmuTexCoord2f: LibraryManager.library.glTexCoord2i,
  vellaEmuTexCoord2f__deps: LibraryManager.library.glTexCoord2i__deps,
  vellaEmuNormal3f: LibraryManager.library.glNormal3f,
  vellaEmuNormal3f__deps: LibraryManager.library.glNormal3f__deps,
  vellaEmuLightfv: LibraryManager.library.glLightfv,
  vellaEmuLightfv__deps: LibraryManager.library.glLightfv__deps,
  vellaEmuMaterialfv: LibraryManager.library.glMaterialfv,
  vellaEmuMaterialfv__deps: LibraryManager.library.glMaterialfv__deps,
  vellaEmuTexImage2D: LibraryManager.library.glTexImage2D,
  vellaEmuTexImage2D__deps: LibraryManager.library.glTexImage2D__deps,
  vellaEmuVertexPointer: LibraryManager.library.glVertexPointer,
  vellaEmuVertexPointer__deps: LibraryManager.library.glVertexPointer__deps,
  vellaEmuNormalPointer: LibraryManager.library.glNormalPointer,
  vellaEmuNormalPointer__deps: LibraryManager.library.glNormalPointer__deps,
  vellaEmuTexCoordPointer: LibraryManager.library.glTexCoordPointer,
  vellaEmuTexCoordPointer__deps: LibraryManager.library.glTexCoordPointer__deps,
  vellaEmuTexParameteri: LibraryManager.library.glTexParameteri,
  vellaEmuTexParameteri__deps: LibraryManager.library.glTexParameteri__deps,
  vellaEmuLineWidth: LibraryManager.library.glLineWidth,
  vellaEmuLineWidth__deps: LibraryManager.library.glLineWidth__deps,

  glVertexPointer__deps: ['$LegacyGL', 'vellaEmuVertexPointer'],
  glVertexPointer: function(size, type, stride, pointer) {
    LegacyGL.setPointer(GLImmediate.VERTEX, size, type, stride, pointer);
    _vellaEmuVertexPointer(size, type, stride, pointer);
  },
  glNormalPointer__deps: ['$LegacyGL', 'vellaEmuNormalPointer'],
  glNormalPointer: function(type, stride, pointer) {
    LegacyGL.setPointer(GLImmediate.NORMAL, 3, type, stride, pointer);
    _vellaEmuNormalPointer(type, stride, pointer);
  },
  glTexCoordPointer__deps: ['$LegacyGL', 'vellaEmuTexCoordPointer'],
  glTexCoordPointer: function(size, type, stride, pointer) {
    LegacyGL.setPointer(GLImmediate.TEXTURE0 + GLImmediate.clientActiveTexture, size, type, stride, pointer);
    _vellaEmuTexCoordPointer(size, type, stride, pointer);
  },

  glBegin__deps: ['$LegacyGL'],
  glBegin: function(mode) {
    LegacyGL.begin(mode);
  },
  glEnd__deps: ['$LegacyGL'],
  glEnd: function() {
    LegacyGL.end();
  },
  glVertex2f__deps: ['$LegacyGL'],
  glVertex2f: function(x, y) {
    LegacyGL.vertex(x, y, 0, 1);
  },
  glVertex3f__deps: ['$LegacyGL'],
  glVertex3f: function(x, y, z) {
    LegacyGL.vertex(x, y, z, 1);
  },
  glColor4f__deps: ['$LegacyGL', 'vellaEmuColor4f'],
  glColor4f: function(r, g, b, a) {
    var c = LegacyGL.color;
    c[0] = Math.max(Math.min(r, 1), 0);
    c[1] = Math.max(Math.min(g, 1), 0);
    c[2] = Math.max(Math.min(b, 1), 0);
    c[3] = Math.max(Math.min(a, 1), 0);
    // Outside glBegin the colour is also the one client arrays without colours draw with.
    if (!LegacyGL.recording) _vellaEmuColor4f(r, g, b, a);
  },
  glColor3f__deps: ['glColor4f'],
  glColor3f: function(r, g, b) {
    _glColor4f(r, g, b, 1);
  },
  glColor4fv__deps: ['glColor4f'],
  glColor4fv: function(p) {
    _glColor4f(HEAPF32[p >> 2], HEAPF32[(p >> 2) + 1], HEAPF32[(p >> 2) + 2], HEAPF32[(p >> 2) + 3]);
  },
  glTexCoord2f__deps: ['$LegacyGL'],
  glTexCoord2f: function(s, t) {
    LegacyGL.texCoord[0] = s;
    LegacyGL.texCoord[1] = t;
    LegacyGL.usesTexCoord = LegacyGL.usesTexCoord || LegacyGL.recording;
  },
  glNormal3f__deps: ['$LegacyGL', 'vellaEmuNormal3f'],
  glNormal3f: function(x, y, z) {
    LegacyGL.normal[0] = x;
    LegacyGL.normal[1] = y;
    LegacyGL.normal[2] = z;
    LegacyGL.usesNormal = LegacyGL.usesNormal || LegacyGL.recording;
  },

  glLineWidth__deps: ['$LegacyGL', 'vellaEmuLineWidth'],
  glLineWidth: function(width) {
    LegacyGL.lineWidth = width;
    _vellaEmuLineWidth(1);
  },

  // WebGL knows only these two hints; the others would leave an error for glGetError.
  glHint: function(target, mode) {
    if (target == 0x8192 /* GL_GENERATE_MIPMAP_HINT */ || target == 0x8B8B /* GL_FRAGMENT_SHADER_DERIVATIVE_HINT */) {
      GLctx.hint(target, mode);
    }
  },

  gluLookAt__deps: ['$GLEmulation'],
  gluLookAt: function(ex, ey, ez, cx, cy, cz, ux, uy, uz) {
    var fx = cx - ex, fy = cy - ey, fz = cz - ez;
    var fl = Math.sqrt(fx * fx + fy * fy + fz * fz);
    if (fl == 0) return;
    fx /= fl; fy /= fl; fz /= fl;
    var sx = fy * uz - fz * uy, sy = fz * ux - fx * uz, sz = fx * uy - fy * ux;
    var sl = Math.sqrt(sx * sx + sy * sy + sz * sz);
    if (sl == 0) return;
    sx /= sl; sy /= sl; sz /= sl;
    var vx = sy * fz - sz * fy, vy = sz * fx - sx * fz, vz = sx * fy - sy * fx;
    var view = new Float32Array([sx, vx, -fx, 0, sy, vy, -fy, 0, sz, vz, -fz, 0,
                                 -(sx * ex + sy * ey + sz * ez), -(vx * ex + vy * ey + vz * ez),
                                 fx * ex + fy * ey + fz * ez, 1]);
    var m = GLImmediate.currentMatrix;
    GLImmediate.matrixLib.mat4.multiply(GLImmediate.matrix[m], view);
    GLImmediate.matricesModified = true;
    GLImmediate.matrixVersion[m] = (GLImmediate.matrixVersion[m] + 1) | 0;
  },

  // WebGL 2 takes only the internal format, format and type triples of OpenGL ES 3: the
  // desktop's component counts and unsized formats become the format's own, and depth
  // textures get a sized depth format with 32-bit integers.
  glTexImage2D__deps: ['vellaEmuTexImage2D'],
  glTexImage2D: function(target, level, internalFormat, width, height, border, format, type, pixels) {
    if (format == 0x1902 /* GL_DEPTH_COMPONENT */) {
      internalFormat = internalFormat == 0x81A5 /* GL_DEPTH_COMPONENT16 */ ? internalFormat : 0x81A6 /* 24 */;
      if (!pixels) type = 0x1405 /* GL_UNSIGNED_INT */;
    } else if (internalFormat <= 4 || internalFormat == 0x1907 /* GL_RGB */ || internalFormat == 0x1908 /* GL_RGBA */) {
      internalFormat = format;
    }
    _vellaEmuTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
  },

  // Desktop GL has a default texture that parameters may be set on; WebGL has none and
  // reports an error, so with no texture bound the call is dropped.
  // WebGL 2 names draw buffers as a list: the window's is BACK, a framebuffer's its
  // attachments.
  glDrawBuffer: function(mode) {
    GLctx.drawBuffers([mode]);
  },

  glTexParameteri__deps: ['vellaEmuTexParameteri'],
  glTexParameteri: function(target, pname, param) {
    if (target == 0xDE1 /* GL_TEXTURE_2D */ && !GLctx.getParameter(0x8069 /* GL_TEXTURE_BINDING_2D */)) return;
    _vellaEmuTexParameteri(target, pname, param);
  },

  gluBuild2DMipmaps__deps: ['glTexImage2D'],
  gluBuild2DMipmaps: function(target, internalFormat, width, height, format, type, data) {
    _glTexImage2D(target, 0, format, width, height, 0, format, type, data);
    GLctx.generateMipmap(target);
    return 0;
  },

  glLightfv__deps: ['vellaEmuLightfv'],
  glLightfv: function(light, pname, params) {
    // Spot direction has no effect while the cutoff stays at its default of 180 degrees.
    if (pname == 0x1204 /* GL_SPOT_DIRECTION */) return;
    _vellaEmuLightfv(light, pname, params);
  },
  // Spot exponent and attenuation: the emulation lights without them, as GL does at their
  // defaults (exponent 0, attenuation 1, 0, 0), which are the only values drawn with.
  glLightf: function(light, pname, param) {},

  glMaterialfv__deps: ['$GLEmulation', 'vellaEmuMaterialfv'],
  glMaterialfv: function(face, pname, params) {
    if (pname == 0x1600 /* GL_EMISSION */) {
      for (var i = 0; i < 4; i++) GLEmulation.materialEmission[i] = HEAPF32[(params >> 2) + i];
    } else {
      _vellaEmuMaterialfv(face, pname, params);
    }
  },
  glMaterialf__deps: ['$GLEmulation'],
  glMaterialf: function(face, pname, param) {
    if (pname == 0x1601 /* GL_SHININESS */) GLEmulation.materialShininess[0] = param;
  },

  glMapBufferARB__deps: ['$LegacyGL', 'malloc'],
  glMapBufferARB: function(target, access) {
    var size = GLctx.getBufferParameter(target, 0x8764 /* GL_BUFFER_SIZE */);
    var memory = _malloc(size);
    if (!memory) return 0;
    GLctx.getBufferSubData(target, 0, HEAPU8.subarray(memory, memory + size));
    LegacyGL.mapped = memory;
    return memory;
  },
  glUnmapBufferARB__deps: ['$LegacyGL', 'free'],
  glUnmapBufferARB: function(target) {
    if (LegacyGL.mapped) _free(LegacyGL.mapped);
    LegacyGL.mapped = 0;
    return 1;
  },
};

// The ARB and EXT names the program calls, forwarded to the current core entry point (the
// emulation replaces some of those while it starts, so each call looks the target up anew).
[['glAttachObjectARB', 'glAttachShader', 2], ['glBindBufferARB', 'glBindBuffer', 2],
 ['glBufferDataARB', 'glBufferData', 4], ['glCompileShaderARB', 'glCompileShader', 1],
 ['glCreateProgramObjectARB', 'glCreateProgram', 0], ['glCreateShaderObjectARB', 'glCreateShader', 1],
 ['glDeleteBuffersARB', 'glDeleteBuffers', 2], ['glGenBuffersARB', 'glGenBuffers', 2],
 ['glGetAttribLocationARB', 'glGetAttribLocation', 2], ['glGetUniformLocationARB', 'glGetUniformLocation', 2],
 ['glLinkProgramARB', 'glLinkProgram', 1], ['glShaderSourceARB', 'glShaderSource', 4],
 ['glUseProgramObjectARB', 'glUseProgram', 1], ['glUniform1fARB', 'glUniform1f', 2],
 ['glUniform2fARB', 'glUniform2f', 3], ['glUniform3fARB', 'glUniform3f', 4], ['glUniform4fARB', 'glUniform4f', 5],
 ['glBindFramebufferEXT', 'glBindFramebuffer', 2], ['glBindRenderbufferEXT', 'glBindRenderbuffer', 2],
 ['glCheckFramebufferStatusEXT', 'glCheckFramebufferStatus', 1],
 ['glFramebufferRenderbufferEXT', 'glFramebufferRenderbuffer', 4],
 ['glFramebufferTexture2DEXT', 'glFramebufferTexture2D', 5], ['glGenFramebuffersEXT', 'glGenFramebuffers', 2],
 ['glGenRenderbuffersEXT', 'glGenRenderbuffers', 2], ['glRenderbufferStorageEXT', 'glRenderbufferStorage', 4],
].forEach(function(entry) {
  var args = ['a', 'b', 'c', 'd', 'e'].slice(0, entry[2]);
  LibraryLegacyGL[entry[0]] = new Function(args.join(','), 'return _' + entry[1] + '(' + args.join(',') + ');');
  LibraryLegacyGL[entry[0] + '__deps'] = [entry[1]];
});

mergeInto(LibraryManager.library, LibraryLegacyGL);
