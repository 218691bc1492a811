<CsoundSynthesizer>
; Csound's granule over the comparison input, one granule per channel with
; 24 voices of 60 ms grains each, run offline by compare.sh from the folder
; that holds input.wav. The gap keeps about 21 grains sounding per channel,
; the mean number of grains a 50-grain Sprinz pool has playing at 60 ms (see
; bench/README.md). compare.sh sets the macros SECONDS (the input's length)
; and TABLE (a power of two of at least that many frames) on the command
; line: --omacro:SECONDS=20 --omacro:TABLE=1048576 --smacro:SECONDS=20.
<CsInstruments>
sr = 44100
ksmps = 512  ; the block size sprinz render hands the effect
nchnls = 2
0dbfs = 1

; The input's channels as two tables (GEN01, channel 1 and 2), a power of
; two long enough for the whole input; -1 keeps the samples unscaled.
giLeft ftgen 1, 0, $TABLE, -1, "input.wav", 0, 0, 1
giRight ftgen 2, 0, $TABLE, -1, "input.wav", 0, 0, 2

instr 1
  ivoices = 24
  isize = 0.06      ; grain length, s
  igap = 0.0086     ; gap between a voice's grains, s: 24 x 60 / 68.6 = 21 sounding
  iamp = 1 / 21
  ; xamp, ivoice, iratio (pointer at real time), imode (forward), ithd (no
  ; threshold), ifn, ipshift (one pitch), igskip, igskip_os, ilength, kgap,
  ; igap_os (%), kgsize, igsize_os (%), iatt and idec (% of the grain), iseed,
  ; ipitch1 (original pitch)
  aL granule iamp, ivoices, 1, 1, 0, 1, 1, 0, 0.03, $SECONDS, igap, 50, isize, 0, 50, 50, 0.39, 1
  aR granule iamp, ivoices, 1, 1, 0, 2, 1, 0, 0.03, $SECONDS, igap, 50, isize, 0, 50, 50, 0.56, 1
  outs aL, aR
endin
</CsInstruments>
<CsScore>
i 1 0 $SECONDS
e
</CsScore>
</CsoundSynthesizer>
