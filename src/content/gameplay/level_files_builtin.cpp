// Made by scripts/embed-levels from assets/levels; do not edit by hand.
#include "content/gameplay/level_data.h"

namespace nq {

std::string_view builtin_level_file(std::string_view file_name) {
    if (file_name == "mode1.json")
        return R"json({
  "flight_starts": [
    {"position": [-200, 0, -710], "heading": 0},
    {"position": [-200, 160, -3300], "heading": 0},
    {"position": [-200, 0, 710], "heading": 180},
    {"position": [-1500, 170, -2900], "heading": 50}
  ],
  "ground_starts": [
    {"position": [56.5, 0, -18], "heading": 90},
    {"position": [-140, 0, -375], "heading": 90},
    {"position": [40, 0, 120], "heading": 0}
  ],
  "levels": [
    {
      "level": 1,
      "kind": "walk_and_cut_scene",
      "score": 300,
      "goal": "GET READY FOR FIRST FLIGHT",
      "hint": "Walk to the green pad",
      "start_slot": 0,
      "vehicle": {"position": [96, 0, -40], "heading": 270},
      "checkpoints": [
        {"position": [58, 0, -24], "size": [4, 3, 4]},
        {"position": [-80, 0, -100], "size": [18, 3, 18]}
      ]
    },
    {
      "level": 2,
      "kind": "flight",
      "score": 400,
      "goal": "HELLO....!! GET READY FOR FIRST ROBOT FLIGHT",
      "hint": "Fly through the 3 rings",
      "start_slot": 0,
      "altitude_bar": true,
      "checkpoints": [
        {"position": [-200, 45, 190], "radius": 18},
        {"position": [-180, 55, 680], "radius": 18},
        {"position": [-120, 60, 1150], "radius": 18}
      ]
    },
    {
      "level": 3,
      "kind": "landing",
      "score": 500,
      "goal": "LAND THE PLANE ON THE AIRPORT",
      "hint": "Fly through the 5 rings down to the runway",
      "start_slot": 1,
      "altitude_bar": true,
      "checkpoints": [
        {"position": [-200, 140, -2600], "radius": 20},
        {"position": [-200, 108, -2150], "radius": 20},
        {"position": [-200, 77, -1700], "radius": 20},
        {"position": [-200, 46, -1250], "radius": 20},
        {"position": [-200, 18, -850], "radius": 20}
      ]
    },
    {
      "level": 4,
      "kind": "parking",
      "score": 600,
      "goal": "PARK YOUR AIR PLANE ON THE PARKING POINT",
      "hint": "Taxi over the 3 marked pads to the bay",
      "start_slot": 1,
      "checkpoints": [
        {"position": [-80, 0, -330], "size": [16, 3, 16]},
        {"position": [-40, 0, 40], "size": [16, 3, 16]},
        {"position": [56.5, 0, 90], "size": [14, 3, 14], "heading": 90}
      ]
    },
    {
      "level": 5,
      "kind": "hangar_parking",
      "score": 700,
      "goal": "PARK YOUR PLAIN IN THE HANGER",
      "hint": "Taxi into the hangar",
      "start_slot": 2,
      "checkpoints": [
        {"position": [40, 0, 232], "size": [14, 3, 14]}
      ]
    },
    {
      "level": 6,
      "kind": "refuelling",
      "score": 800,
      "goal": "AIRPLANE HAS LESS FEUL, REFEUL THE PLANE",
      "hint": "Drive the tanker to the plane",
      "vehicle": {"position": [109.5, 0, -170], "heading": 270},
      "checkpoints": [
        {"position": [52, 0, -104], "size": [6, 3, 6]}
      ]
    },
    {
      "level": 7,
      "kind": "cargo",
      "score": 900,
      "goal": "LOAD THE CARGO IN THE PLANE",
      "hint": "Drive the pickup over the 4 marked pads",
      "vehicle": {"position": [20, 0, -282], "heading": 0},
      "checkpoints": [
        {"position": [42.5, 0, -282], "size": [6, 3, 6]},
        {"position": [62, 0, -240], "size": [6, 3, 6]},
        {"position": [38, 0, -200], "size": [6, 3, 6]},
        {"position": [50, 0, -176], "size": [5, 3, 5]}
      ]
    },
    {
      "level": 8,
      "kind": "flight",
      "score": 1000,
      "goal": "HELLO EVERY ONE.. GET READY FOR NEXT FLIGHT",
      "hint": "Fly through the 5 rings",
      "start_slot": 2,
      "checkpoints": [
        {"position": [-200, 45, -190], "radius": 15},
        {"position": [-150, 60, -680], "radius": 15},
        {"position": [0, 70, -1120], "radius": 15},
        {"position": [380, 80, -1350], "radius": 15},
        {"position": [780, 80, -1250], "radius": 15}
      ]
    },
    {
      "level": 9,
      "kind": "landing",
      "score": 1200,
      "goal": "GET READY.. AIRPLANE IS LANDING NOW",
      "hint": "Fly through the 5 rings down to the runway",
      "start_slot": 3,
      "checkpoints": [
        {"position": [-1000, 140, -2500], "radius": 16},
        {"position": [-560, 110, -2350], "radius": 16},
        {"position": [-260, 80, -1900], "radius": 16},
        {"position": [-200, 50, -1350], "radius": 16},
        {"position": [-200, 18, -850], "radius": 16}
      ]
    },
    {
      "level": 10,
      "kind": "parking",
      "score": 1500,
      "goal": "PARK YOUR PLANE IN THE PARKING POINT",
      "hint": "Taxi over the 5 marked pads to the bay",
      "start_slot": 1,
      "checkpoints": [
        {"position": [-80, 0, -250], "size": [16, 3, 16]},
        {"position": [-80, 0, 120], "size": [16, 3, 16]},
        {"position": [-80, 0, 280], "size": [16, 3, 16]},
        {"position": [-30, 0, 190], "size": [16, 3, 16]},
        {"position": [56.5, 0, 90], "size": [14, 3, 14], "heading": 90}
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
      "score": 200,
      "goal": "WELCOME TO NEW QUENDRAL!",
      "hint": "Fly through the 2 rings",
      "start": {"position": [-200, 0, -710], "heading": 0},
      "checkpoints": [
        {"position": [-200, 45, 190], "radius": 18},
        {"position": [-150, 60, 690], "radius": 18}
      ]
    },
    {
      "level": 2,
      "score": 300,
      "goal": "PASS ROBOT FROM ALL CHECKPOINTS",
      "hint": "Fly through the 3 rings",
      "start": {"position": [-200, 0, 710], "heading": 180},
      "checkpoints": [
        {"position": [-200, 45, -190], "radius": 17},
        {"position": [-260, 60, -680], "radius": 17},
        {"position": [-380, 85, -1150], "radius": 17}
      ]
    },
    {
      "level": 3,
      "score": 400,
      "goal": "CHECK ROBOT SKILLS TO PASS FROM ALL CHECK POINTS",
      "hint": "Fly through the 4 rings",
      "start": {"position": [-200, 0, -710], "heading": 0},
      "checkpoints": [
        {"position": [-200, 45, 190], "radius": 16},
        {"position": [0, 75, 560], "radius": 16},
        {"position": [330, 85, 580], "radius": 16},
        {"position": [480, 95, 250], "radius": 16}
      ]
    },
    {
      "level": 4,
      "score": 500,
      "goal": "CLEAR ALL CHECKPOINTS IN GIVEN TIME",
      "hint": "Fly through the 4 rings",
      "start": {"position": [-200, 0, 710], "heading": 180},
      "checkpoints": [
        {"position": [-200, 45, -190], "radius": 15},
        {"position": [-470, 60, -560], "radius": 15},
        {"position": [-930, 90, -700], "radius": 15},
        {"position": [-1330, 65, -560], "radius": 15}
      ]
    },
    {
      "level": 5,
      "score": 600,
      "goal": "PASS FROM ALL CHECKPOINTS IN GIVEN TIME",
      "hint": "Fly through the 5 rings",
      "start": {"position": [-200, 0, -710], "heading": 0},
      "checkpoints": [
        {"position": [-200, 45, 190], "radius": 14},
        {"position": [60, 65, 520], "radius": 14},
        {"position": [480, 90, 590], "radius": 14},
        {"position": [900, 110, 610], "radius": 14},
        {"position": [1320, 110, 600], "radius": 14}
      ]
    },
    {
      "level": 6,
      "score": 700,
      "goal": "PASS ROBOT FROM ALL CHECKPOINTS",
      "hint": "Fly through the 6 rings",
      "start": {"position": [-200, 0, 710], "heading": 180},
      "checkpoints": [
        {"position": [-200, 45, -190], "radius": 13},
        {"position": [-200, 40, -650], "radius": 13},
        {"position": [-170, 32, -1150], "radius": 13},
        {"position": [-100, 24, -1650], "radius": 13},
        {"position": [50, 17, -2080], "radius": 13},
        {"position": [420, 16, -2300], "radius": 13}
      ]
    },
    {
      "level": 7,
      "score": 900,
      "goal": "PASS ROBOT FROM ALL CHECKPOINTS",
      "hint": "Fly through the 7 rings",
      "start": {"position": [-200, 0, -710], "heading": 0},
      "checkpoints": [
        {"position": [-200, 45, 190], "radius": 12.5},
        {"position": [-200, 70, 610], "radius": 12.5},
        {"position": [-410, 85, 974], "radius": 12.5},
        {"position": [-774, 95, 1184], "radius": 12.5},
        {"position": [-1194, 100, 1184], "radius": 12.5},
        {"position": [-1557, 100, 974], "radius": 12.5},
        {"position": [-1767, 95, 610], "radius": 12.5}
      ]
    },
    {
      "level": 8,
      "score": 1000,
      "goal": "CHECK ROBOT SKILLS TO PASS FROM ALL CHECK POINTS",
      "hint": "Fly through the 8 rings",
      "start": {"position": [-200, 0, 710], "heading": 180},
      "checkpoints": [
        {"position": [-200, 45, -190], "radius": 12},
        {"position": [-344, 60, -585], "radius": 12},
        {"position": [-692, 70, -820], "radius": 12},
        {"position": [-1112, 80, -805], "radius": 12},
        {"position": [-1443, 85, -546], "radius": 12},
        {"position": [-1558, 85, -143], "radius": 12},
        {"position": [-1415, 90, 252], "radius": 12},
        {"position": [-1066, 110, 487], "radius": 12}
      ]
    },
    {
      "level": 9,
      "score": 1000,
      "goal": "CLEAR ALL CHECKPOINTS IN GIVEN TIME",
      "hint": "Fly through the 9 rings",
      "start": {"position": [-200, 0, 710], "heading": 180},
      "checkpoints": [
        {"position": [-200, 45, -190], "radius": 11.5},
        {"position": [-167, 60, -569], "radius": 11.5},
        {"position": [-339, 75, -907], "radius": 11.5},
        {"position": [-665, 90, -1103], "radius": 11.5},
        {"position": [-1045, 100, -1096], "radius": 11.5},
        {"position": [-1364, 100, -889], "radius": 11.5},
        {"position": [-1524, 95, -545], "radius": 11.5},
        {"position": [-1478, 90, -168], "radius": 11.5},
        {"position": [-1239, 80, 128], "radius": 11.5}
      ]
    },
    {
      "level": 10,
      "score": 1500,
      "goal": "CLEAR ALL CHECKPOINTS AS SOON AS POSSIBLE",
      "hint": "Fly through the 5 rings",
      "start": {"position": [-200, 0, -710], "heading": 0},
      "checkpoints": [
        {"position": [-200, 45, 190], "radius": 11},
        {"position": [-200, 50, 640], "radius": 11},
        {"position": [-150, 55, 1080], "radius": 11},
        {"position": [-60, 60, 1500], "radius": 11},
        {"position": [150, 55, 1850], "radius": 11}
      ]
    }
  ]
}
)json";
    return {};
}

}  // namespace nq
