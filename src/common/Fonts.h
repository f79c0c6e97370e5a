#pragma once

// Bills are set in 宋体 (SimSun); maps those names to the Song face installed
// here (AR PL UMing), so the canvas and the printed bill use a Song face.
void installSongFace();
