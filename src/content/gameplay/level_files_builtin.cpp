// Made by scripts/embed-levels from assets/levels; do not edit by hand.
#include "content/gameplay/level_data.h"

namespace nq {

std::string_view builtin_level_file(std::string_view file_name) {
    if (file_name == "mode1.json")
        return R"json({
  "flight_starts": [
    {"position": [0, 0, -840], "heading": 0},
    {"position": [0, 150, -2500], "heading": 0},
    {"position": [0, 0, 840], "heading": 180},
    {"position": [0, 150, 2500], "heading": 180}
  ],
  "ground_starts": [
    {"position": [230, 0, -110], "heading": -90},
    {"position": [60, 0, 800], "heading": 90},
    {"position": [150, 0, 330], "heading": 90}
  ],
  "levels": [
    {
      "level": 1,
      "vehicle": {"position": [370, 0, -170], "heading": -70},
      "checkpoints": [
        {"position": [256, 0, -96], "size": [4, 3, 4]},
        {"position": [120, 0, -420], "size": [18, 3, 18]}
      ]
    },
    {
      "level": 2,
      "checkpoints": [
        {"position": [0, 60, -200], "radius": 20},
        {"position": [-103.2, 80, 165.9], "radius": 20},
        {"position": [-382.5, 100, 423.8], "radius": 20}
      ]
    },
    {
      "level": 3,
      "checkpoints": [
        {"position": [0, 118.5, -2080], "radius": 22},
        {"position": [0, 93, -1780], "radius": 22},
        {"position": [0, 67.5, -1480], "radius": 22},
        {"position": [0, 42, -1180], "radius": 22},
        {"position": [0, 18.2, -900], "radius": 22}
      ]
    },
    {
      "level": 4,
      "checkpoints": [
        {"position": [120, 0, 600], "size": [16, 3, 16]},
        {"position": [120, 0, 0], "size": [16, 3, 16]},
        {"position": [230, 0, -300], "size": [16, 3, 16]}
      ]
    },
    {
      "level": 5,
      "checkpoints": [
        {"position": [330, 0, 330], "size": [20, 3, 20]}
      ]
    },
    {
      "level": 6,
      "vehicle": {"position": [400, 0, 40], "heading": -90},
      "checkpoints": [
        {"position": [244, 0, 64], "size": [6, 3, 6]}
      ]
    },
    {
      "level": 7,
      "vehicle": {"position": [320, 0, -520], "heading": -90},
      "checkpoints": [
        {"position": [300, 0, -505], "size": [6, 3, 6]},
        {"position": [275, 0, -485], "size": [6, 3, 6]},
        {"position": [258, 0, -465], "size": [6, 3, 6]},
        {"position": [244, 0, -452], "size": [6, 3, 6]}
      ]
    },
    {
      "level": 8,
      "checkpoints": [
        {"position": [0, 60, 200], "radius": 18},
        {"position": [103.2, 80, -165.9], "radius": 18},
        {"position": [382.5, 100, -423.8], "radius": 18},
        {"position": [755.4, 120, -497.8], "radius": 18},
        {"position": [1112, 140, -365.9], "radius": 18}
      ]
    },
    {
      "level": 9,
      "checkpoints": [
        {"position": [0, 118.5, 2080], "radius": 20},
        {"position": [0, 93, 1780], "radius": 20},
        {"position": [0, 67.5, 1480], "radius": 20},
        {"position": [0, 42, 1180], "radius": 20},
        {"position": [0, 18.2, 900], "radius": 20}
      ]
    },
    {
      "level": 10,
      "checkpoints": [
        {"position": [120, 0, 700], "size": [16, 3, 16]},
        {"position": [120, 0, 350], "size": [16, 3, 16]},
        {"position": [120, 0, 0], "size": [16, 3, 16]},
        {"position": [120, 0, -300], "size": [16, 3, 16]},
        {"position": [230, 0, -300], "size": [16, 3, 16]}
      ]
    }
  ]
}
)json";
    if (file_name == "mode2.json")
        return R"json({
  "levels": [
    {
      "level": 1,
      "start": {"position": [0, 0, -840], "heading": 0},
      "checkpoints": [
        {"position": [0, 60, -200], "radius": 20.4},
        {"position": [-103.2, 80, 165.9], "radius": 20.4}
      ]
    },
    {
      "level": 2,
      "start": {"position": [0, 0, 840], "heading": 180},
      "checkpoints": [
        {"position": [0, 60, 200], "radius": 19.8},
        {"position": [103.2, 80, -165.9], "radius": 19.8},
        {"position": [382.5, 100, -423.8], "radius": 19.8}
      ]
    },
    {
      "level": 3,
      "start": {"position": [0, 0, -840], "heading": 0},
      "checkpoints": [
        {"position": [0, 60, -200], "radius": 19.2},
        {"position": [-103.2, 80, 165.9], "radius": 19.2},
        {"position": [-382.5, 100, 423.8], "radius": 19.2},
        {"position": [-755.4, 120, 497.8], "radius": 19.2}
      ]
    },
    {
      "level": 4,
      "start": {"position": [0, 0, 840], "heading": 180},
      "checkpoints": [
        {"position": [0, 60, 200], "radius": 18.6},
        {"position": [103.2, 80, -165.9], "radius": 18.6},
        {"position": [382.5, 100, -423.8], "radius": 18.6},
        {"position": [755.4, 120, -497.8], "radius": 18.6}
      ]
    },
    {
      "level": 5,
      "start": {"position": [0, 0, -840], "heading": 0},
      "checkpoints": [
        {"position": [0, 60, -200], "radius": 18},
        {"position": [-103.2, 80, 165.9], "radius": 18},
        {"position": [-382.5, 100, 423.8], "radius": 18},
        {"position": [-755.4, 120, 497.8], "radius": 18},
        {"position": [-1112, 140, 365.9], "radius": 18}
      ]
    },
    {
      "level": 6,
      "start": {"position": [0, 0, 840], "heading": 180},
      "checkpoints": [
        {"position": [0, 60, 200], "radius": 17.4},
        {"position": [103.2, 80, -165.9], "radius": 17.4},
        {"position": [382.5, 100, -423.8], "radius": 17.4},
        {"position": [755.4, 120, -497.8], "radius": 17.4},
        {"position": [1112, 140, -365.9], "radius": 17.4},
        {"position": [1347, 160, -67.2], "radius": 17.4}
      ]
    },
    {
      "level": 7,
      "start": {"position": [0, 0, -840], "heading": 0},
      "checkpoints": [
        {"position": [0, 60, -200], "radius": 16.8},
        {"position": [-103.2, 80, 165.9], "radius": 16.8},
        {"position": [-382.5, 100, 423.8], "radius": 16.8},
        {"position": [-755.4, 120, 497.8], "radius": 16.8},
        {"position": [-1112, 140, 365.9], "radius": 16.8},
        {"position": [-1347, 160, 67.2], "radius": 16.8},
        {"position": [-1391.2, 180, -310.4], "radius": 16.8}
      ]
    },
    {
      "level": 8,
      "start": {"position": [0, 0, 840], "heading": 180},
      "checkpoints": [
        {"position": [0, 60, 200], "radius": 16.2},
        {"position": [103.2, 80, -165.9], "radius": 16.2},
        {"position": [382.5, 100, -423.8], "radius": 16.2},
        {"position": [755.4, 120, -497.8], "radius": 16.2},
        {"position": [1112, 140, -365.9], "radius": 16.2},
        {"position": [1347, 160, -67.2], "radius": 16.2},
        {"position": [1391.2, 180, 310.4], "radius": 16.2},
        {"position": [1231.6, 200, 655.4], "radius": 16.2}
      ]
    },
    {
      "level": 9,
      "start": {"position": [0, 0, -840], "heading": 0},
      "checkpoints": [
        {"position": [0, 60, -200], "radius": 15.600000000000001},
        {"position": [-103.2, 80, 165.9], "radius": 15.600000000000001},
        {"position": [-382.5, 100, 423.8], "radius": 15.600000000000001},
        {"position": [-755.4, 120, 497.8], "radius": 15.600000000000001},
        {"position": [-1112, 140, 365.9], "radius": 15.600000000000001},
        {"position": [-1347, 160, 67.2], "radius": 15.600000000000001},
        {"position": [-1391.2, 180, -310.4], "radius": 15.600000000000001},
        {"position": [-1231.6, 200, -655.4], "radius": 15.600000000000001},
        {"position": [-915.1, 200, -866.1], "radius": 15.600000000000001}
      ]
    },
    {
      "level": 10,
      "start": {"position": [0, 0, 840], "heading": 180},
      "checkpoints": [
        {"position": [0, 60, 200], "radius": 15},
        {"position": [103.2, 80, -165.9], "radius": 15},
        {"position": [382.5, 100, -423.8], "radius": 15},
        {"position": [755.4, 120, -497.8], "radius": 15},
        {"position": [1112, 140, -365.9], "radius": 15}
      ]
    }
  ]
}
)json";
    return {};
}

}  // namespace nq
