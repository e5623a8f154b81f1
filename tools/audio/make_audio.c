/* Synthesizes the game's sound effects and music as 16-bit mono PCM WAV files:
 *   make_audio OUTPUT_DIR   writes the effects into OUTPUT_DIR/音效 and the music into OUTPUT_DIR/配乐
 * Everything is computed from fixed note tables, so every build makes the same files. */
#include <errno.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

/* Renders each sound into a float buffer by adding up enveloped notes, then clamps it, writes it
   as a WAV file and frees it. Effects pass through effect with a fill callback, music through
   tune, and both end in write_wav. The folders must exist before that, so main makes them first.
   All noise draws on one shared generator state, so the order of calls in main decides the exact
   bytes of every sound that contains noise. */
#define RATE 22050
#define PI 3.14159265358979323846

typedef enum { SINE, SQUARE, TRIANGLE, NOISE } wave;

typedef struct {
    float *samples;
    size_t count;
} track;

/* The buffer starts at zero because note adds to what is there. It belongs to the caller until
   write_wav frees it. */
static track make_track(double seconds) {
    track t;
    t.count = (size_t)(seconds * RATE);
    t.samples = calloc(t.count, sizeof(float));
    if (!t.samples) {
        fprintf(stderr, "make_audio: out of memory\n");
        exit(1);
    }
    return t;
}

/* Twelve steps double the frequency: 69 gives 440 Hz and 81 gives 880 Hz. */
static double note_hz(int midi) { return 440.0 * pow(2.0, (midi - 69) / 12.0); }

static unsigned noise_state = 22222;
/* The unsigned product wraps, which the generator relies on. Bits 16 to 30 are used because the
   low bits repeat quickly; 0 to 32767 maps onto -1 to 1. */
static double noise(void) {
    noise_state = noise_state * 1103515245u + 12345u;
    return ((noise_state >> 16) & 0x7FFF) / 16383.5 - 1.0;
}

/* Phase counts cycles, not radians, and only its fraction matters. The triangle runs from -1 at 0
   through 1 at 0.5 and back. NOISE ignores the phase, so the pitch of a noise note has no effect. */
static double oscillator(wave w, double phase) {
    const double p = phase - floor(phase);
    switch (w) {
        case SINE: return sin(2 * PI * p);
        case SQUARE: return p < 0.5 ? 1.0 : -1.0;
        case TRIANGLE: return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
        case NOISE: return noise();
    }
    return 0;
}

/* One note from `start` for `length` seconds, its pitch gliding from hz to end_hz, with a short
 * attack and an exponential decay so notes never click. */
static void note(track *t, double start, double length, double hz, double end_hz, wave w, double volume) {
    const size_t first = (size_t)(start * RATE);
    const size_t n = (size_t)(length * RATE);
    double phase = 0;
    /* A note running past the end of the track is cut off there. */
    for (size_t i = 0; i < n && first + i < t->count; ++i) {
        const double at = (double)i / RATE;
        const double progress = (double)i / n;
        const double attack = at < 0.004 ? at / 0.004 : 1.0;
        /* The exponential alone would still be at about 5% when the note stops; the linear factor
           brings it to zero. */
        const double envelope = attack * exp(-3.0 * progress) * (1.0 - progress);
        /* Phase is summed sample by sample, so the wave stays continuous while the pitch glides. */
        phase += (hz + (end_hz - hz) * progress) / RATE;
        t->samples[first + i] += (float)(volume * envelope * oscillator(w, phase));
    }
}

/* Lowest byte first, as WAV requires, whatever the byte order of the machine. */
static void put_u32(FILE *f, uint32_t v) {
    for (int i = 0; i < 4; ++i) fputc((int)(v >> (8 * i) & 0xFF), f);
}
static void put_u16(FILE *f, uint16_t v) {
    fputc(v & 0xFF, f);
    fputc(v >> 8, f);
}

static void write_wav(const char *dir, const char *folder, const char *name, track *t) {
    char path[4096];
    snprintf(path, sizeof path, "%s/%s/%s.wav", dir, folder, name);
    FILE *f = fopen(path, "wb");
    if (!f) {
        fprintf(stderr, "make_audio: cannot write %s: %s\n", path, strerror(errno));
        exit(1);
    }
    /* Two bytes a sample. The RIFF size adds the 36 header bytes that follow it, so 1000 samples
       give 2000 and 2036. */
    const uint32_t data = (uint32_t)(t->count * 2);
    fputs("RIFF", f);
    put_u32(f, 36 + data);
    fputs("WAVEfmt ", f);
    put_u32(f, 16);
    put_u16(f, 1);
    put_u16(f, 1);
    put_u32(f, RATE);
    put_u32(f, RATE * 2);
    put_u16(f, 2);
    put_u16(f, 16);
    fputs("data", f);
    put_u32(f, data);
    for (size_t i = 0; i < t->count; ++i) {
        double s = t->samples[i];
        /* Overlapping notes can add up beyond 1, which would wrap round in 16 bits without the
           clamp. */
        if (s > 1) s = 1;
        if (s < -1) s = -1;
        put_u16(f, (uint16_t)(int16_t)lrint(s * 32000));
    }
    if (fclose(f) != 0) {
        fprintf(stderr, "make_audio: cannot finish %s\n", path);
        exit(1);
    }
    free(t->samples);
}

/* The length must cover the notes that fill adds: coin ends at 0.29 s in a 0.3 s track. */
static void effect(const char *dir, const char *name, double seconds, void (*fill)(track *, int), int variant) {
    track t = make_track(seconds);
    fill(&t, variant);
    write_wav(dir, "音效", name, &t);
}

static void click(track *t, int v) {
    (void)v;
    note(t, 0, 0.05, 1400, 1300, SINE, 0.6);
}
static void back(track *t, int v) {
    (void)v;
    note(t, 0, 0.11, 900, 450, TRIANGLE, 0.6);
}
static void coin(track *t, int v) {
    (void)v;
    note(t, 0, 0.07, note_hz(83), note_hz(83), SQUARE, 0.3);
    note(t, 0.07, 0.22, note_hz(88), note_hz(88), SQUARE, 0.3);
}
/* Cabinet blips: a short arpeggio whose notes and direction change with the variant. */
static void arcade(track *t, int v) {
    static const int steps[][4] = {{0, 4, 7, 12}, {12, 7, 4, 0}, {0, 3, 7, 10}, {0, 5, 9, 12}, {0, 7, 0, 12}};
    const int *s = steps[v % 5];
    /* Variants 1 to 11 each get a different root, as 5 and 12 share no factor: 1 gives 65, 2 gives
       70, 3 gives 63. */
    const int root = 60 + (v * 5) % 12;
    for (int i = 0; i < 4; ++i) note(t, i * 0.07, 0.09, note_hz(root + s[i]), note_hz(root + s[i]), SQUARE, 0.25);
    if (v % 3 == 0) note(t, 0.3, 0.15, 200, 60, NOISE, 0.2);
}
static void console(track *t, int v) {
    const int root = 48 + v * 3;
    note(t, 0, 0.25, note_hz(root), note_hz(root), TRIANGLE, 0.5);
    note(t, 0.2, 0.3, note_hz(root + 7), note_hz(root + 12), SQUARE, 0.2);
}
static void vr(track *t, int v) {
    note(t, 0, 0.6, 300 + 100 * v, 1200 + 200 * v, SINE, 0.4);
    note(t, 0.1, 0.5, 600 + 50 * v, 300, TRIANGLE, 0.2);
}

/* A looping tune: a chord progression of four bars, a bass on the roots, a lead walking the
 * pentatonic scale from a fixed pattern, and off-beat hats. */
static void tune(const char *dir, const char *name, int key, double bpm, wave lead, int pattern, int pad) {
    /* Semitones above the key: key 60 gives roots 60, 69, 65 and 67, played twice over the eight
       bars. */
    static const int progression[4] = {0, 9, 5, 7};
    static const int scale[5] = {0, 2, 4, 7, 9};
    const double beat = 60.0 / bpm;
    const int bars = 8;
    /* Whole bars only, so the loop point falls on a beat: 32 beats at 140 bpm last about 13.7 s. */
    track t = make_track(bars * 4 * beat);
    unsigned walk = (unsigned)pattern * 2654435761u + 1;
    int degree = 0;
    for (int bar = 0; bar < bars; ++bar) {
        const int chord = key + progression[bar % 4];
        for (int b = 0; b < 4; ++b) {
            const double at = (bar * 4 + b) * beat;
            note(&t, at, beat * 0.9, note_hz(chord - 12), note_hz(chord - 12), TRIANGLE, 0.35);
            if (pad) {
                for (int k = 0; k < 3; ++k)
                    note(&t, at, beat, note_hz(chord + (k == 0 ? 0 : k == 1 ? 4 : 7)),
                         note_hz(chord + (k == 0 ? 0 : k == 1 ? 4 : 7)), SINE, 0.08);
            } else {
                note(&t, at + beat / 2, 0.05, 8000, 8000, NOISE, 0.06);
            }
            for (int half = 0; half < 2; ++half) {
                /* The walk advances before the rest check, so the melody keeps moving through
                   rests. Its seed depends on pattern alone, which makes a tune repeatable. */
                walk = walk * 1103515245u + 12345u;
                degree += (int)((walk >> 16) % 3) - 1;
                /* Turning back at both ends keeps degree within 0 to 9, two octaves of the scale;
                   a negative one would index outside it. */
                if (degree < 0) degree = 1;
                if (degree > 9) degree = 8;
                if ((walk >> 20) % 4 == 0) continue; /* a rest now and then */
                /* Degree 7 is scale[2] an octave up: with key 60, 72 + 4 + 12 = 88. */
                const int pitch = key + 12 + scale[degree % 5] + 12 * (degree / 5);
                note(&t, at + half * beat / 2, beat / 2 * 0.95, note_hz(pitch), note_hz(pitch), lead, 0.16);
            }
        }
    }
    write_wav(dir, "配乐", name, &t);
}

/* A folder that already exists is accepted, so the tool can run again. Only one level is created,
   so dir itself must exist. */
static void make_folder(const char *dir, const char *folder) {
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", dir, folder);
    if (mkdir(path, 0755) != 0 && errno != EEXIST) {
        fprintf(stderr, "make_audio: cannot create %s: %s\n", path, strerror(errno));
        exit(1);
    }
}

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: make_audio OUTPUT_DIR\n");
        return 2;
    }
    const char *dir = argv[1];
    make_folder(dir, "音效");
    make_folder(dir, "配乐");
    char name[64];
    effect(dir, "按钮点击", 0.06, click, 0);
    effect(dir, "按钮关闭后退", 0.12, back, 0);
    effect(dir, "获得金币", 0.3, coin, 0);
    for (int i = 1; i <= 11; ++i) {
        snprintf(name, sizeof name, "街机音效%d", i);
        effect(dir, name, 0.5, arcade, i);
    }
    for (int i = 1; i <= 3; ++i) {
        snprintf(name, sizeof name, "主机游戏%d", i);
        effect(dir, name, 0.55, console, i);
        snprintf(name, sizeof name, "vr游戏%d", i);
        effect(dir, name, 0.65, vr, i);
    }
    tune(dir, "街机厅1", 60, 140, SQUARE, 1, 0);
    tune(dir, "街机厅2", 62, 150, SQUARE, 2, 0);
    tune(dir, "街机厅3", 57, 130, TRIANGLE, 3, 0);
    tune(dir, "vr厅1", 55, 90, SINE, 4, 1);
    tune(dir, "主机厅1", 64, 120, TRIANGLE, 5, 0);
    return 0;
}
