#!/usr/bin/env python3
"""Writes the base game's first content set into content/.

The catalogue is data: each entry is one JSON file. Run the script again and
it overwrites the files it writes (and nothing else); the translation sheet
keeps the rows it does not write itself:

    python3 tools/make_content.py            # from the repository root
    python3 tools/make_content.py --enemies  # only enemy scenes and the zone's waves
    python3 tools/make_content.py --out DIR  # into another content folder

The files it writes are the committed content: whoever edits one by hand
edits this script too, or tools/check_content.sh (run by the tests) fails.

It writes the stats, weapon sets, items, weapons, characters, level-up
upgrades, consumables, difficulty levels, challenges, one zone with its 20
waves, backgrounds, the English translation sheet and simple SVG icons.
Numbers are chosen so that the four tiers feel different; they are a first
balance, not a final one. Check the result with tools/check_content.sh.
"""

import hashlib
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

TEXTS = {}  # translation key -> English


def text(key, english):
    if key in TEXTS and TEXTS[key] != english:
        raise SystemExit("two texts for " + key)
    TEXTS[key] = english
    return key


def title(identifier, prefix):
    words = identifier[len(prefix):].split("_")
    return " ".join(w.capitalize() for w in words)


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(data, f, indent="\t", ensure_ascii=False)
        f.write("\n")


def number_of(identifier, modulo):
    return int(hashlib.sha1(identifier.encode()).hexdigest(), 16) % modulo


# Effect keys that are not stats show through a text of their own, with a
# place for the amount (the text service adds "+" and "%" where its tables say).
EFFECT_TEXTS = {
    "item_box_gold": ("effect_item_box_gold", "{0} materials from each crate"),
    "chance_double_gold": ("effect_chance_double_gold", "{0}% chance to double a material's value"),
    "gain_pct_gold_start_wave": ("effect_gain_pct_gold_start_wave", "{0}% of your materials at the start of a wave"),
    "heal_when_pickup_gold": ("effect_heal_when_pickup_gold", "{0}% chance to heal 1 HP when picking up a material"),
    "heal_on_kill": ("effect_heal_on_kill", "{0}% chance to heal 1 HP on a kill"),
    "heal_on_crit_kill": ("effect_heal_on_crit_kill", "{0}% chance to heal 1 HP on a critical kill"),
    "recycling_gains": ("effect_recycling_gains", "Recycling gives {0} more materials"),
    "free_rerolls": ("effect_free_shop_reroll", "{0} free reroll in each shop"),
    "trees": ("effect_trees", "{0} more trees on the map"),
    "crate_chance": ("effect_crate_chance", "{0}% chance for an enemy to drop a crate"),
    "consumable_heal": ("effect_consumable_heal", "{0} HP healed by consumables"),
    "pickup_range": ("effect_pickup_range", "{0} pickup range"),
    "hit_protection": ("effect_hit_protection", "Hits blocked at the start of each wave: {0}"),
    "torture": ("effect_torture", "Heals {0} HP every second, but nothing else heals you"),
    "no_heal": ("effect_no_heal", "Nothing heals you ({0})"),
    "lose_hp_per_second": ("effect_lose_hp_per_second", "Lose {0} HP every second"),
}


def effect(key, value, **extra):
    record = {"key": key, "value": value}
    if key in EFFECT_TEXTS:
        text_key, english = EFFECT_TEXTS[key]
        record["text_key"] = text_key
        text(text_key.upper(), english)
    record.update(extra)
    return record


# ---------------------------------------------------------------- icons

TIER_COLORS = ["#d8d8d8", "#5aa9ff", "#b36bff", "#ff5050", "#ff9a3c", "#ffd23c"]

STAT_COLORS = {
    "stat_max_hp": "#e84a5f", "stat_hp_regeneration": "#ff8c94", "stat_lifesteal": "#b5172e",
    "stat_percent_damage": "#ff6f3c", "stat_melee_damage": "#c96f2d", "stat_ranged_damage": "#3ca0ff",
    "stat_elemental_damage": "#ffb400", "stat_attack_speed": "#ffe066", "stat_crit_chance": "#f25f5c",
    "stat_engineering": "#9aa5b1", "stat_range": "#70c1b3", "stat_armor": "#6c757d", "stat_dodge": "#a3d9ff",
    "stat_speed": "#7bd389", "stat_luck": "#43aa8b", "stat_harvesting": "#90be6d",
}


def shape(kind, color):
    """One readable glyph centred in a 64 x 64 box."""
    if kind == 0:
        return '<circle cx="32" cy="32" r="16" fill="%s" stroke="#202020" stroke-width="3"/>' % color
    if kind == 1:
        return '<polygon points="32,12 52,50 12,50" fill="%s" stroke="#202020" stroke-width="3"/>' % color
    if kind == 2:
        return '<polygon points="32,10 54,32 32,54 10,32" fill="%s" stroke="#202020" stroke-width="3"/>' % color
    if kind == 3:
        return ('<polygon points="32,10 38,26 55,26 41,36 46,53 32,43 18,53 23,36 9,26 26,26" fill="%s" '
                'stroke="#202020" stroke-width="3"/>' % color)
    if kind == 4:
        return '<rect x="16" y="16" width="32" height="32" rx="4" fill="%s" stroke="#202020" stroke-width="3"/>' % color
    if kind == 5:
        return ('<path d="M26 12h12v14h14v12H38v14H26V38H12V26h14z" fill="%s" stroke="#202020" '
                'stroke-width="3"/>' % color)
    return ('<circle cx="32" cy="32" r="17" fill="none" stroke="%s" stroke-width="8"/>'
            '<circle cx="32" cy="32" r="17" fill="none" stroke="#202020" stroke-width="2"/>' % color)


WEAPON_GLYPHS = {
    "blade": '<polygon points="14,50 44,12 52,12 52,20 18,54" fill="#dfe6ec" stroke="#202020" stroke-width="3"/>'
             '<rect x="10" y="44" width="14" height="8" transform="rotate(-45 17 48)" fill="#8a5a2b"/>',
    "blunt": '<rect x="29" y="22" width="6" height="34" fill="#8a5a2b" stroke="#202020" stroke-width="2"/>'
             '<rect x="16" y="8" width="32" height="18" rx="3" fill="#9aa5b1" stroke="#202020" stroke-width="3"/>',
    "tool": '<path d="M20 12a12 12 0 0 0 8 20l18 18 6-6-18-18a12 12 0 0 0-20-8l8 8-2 6-6 2z" fill="#9aa5b1" '
            'stroke="#202020" stroke-width="3"/>',
    "gun": '<path d="M10 22h40v10H30l-4 18H16l4-18H10z" fill="#5b6670" stroke="#202020" stroke-width="3"/>',
    "staff": '<rect x="29" y="20" width="6" height="36" fill="#8a5a2b" stroke="#202020" stroke-width="2"/>'
             '<circle cx="32" cy="16" r="10" fill="#ffb400" stroke="#202020" stroke-width="3"/>',
    "bow": '<path d="M16 10q30 22 0 44" fill="none" stroke="#8a5a2b" stroke-width="5"/>'
           '<line x1="16" y1="10" x2="16" y2="54" stroke="#dfe6ec" stroke-width="2"/>'
           '<line x1="12" y1="32" x2="54" y2="32" stroke="#202020" stroke-width="3"/>',
}


def svg(path, tier_color, body):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">\n')
        if tier_color:
            f.write('  <rect x="2" y="2" width="60" height="60" rx="8" fill="#2b2b33" stroke="%s" '
                    'stroke-width="4"/>\n' % tier_color)
        f.write("  " + body + "\n</svg>\n")


# ---------------------------------------------------------------- stats

PRIMARY_STATS = [
    ("stat_max_hp", "Max HP"), ("stat_hp_regeneration", "HP Regeneration"), ("stat_lifesteal", "Life Steal"),
    ("stat_percent_damage", "Damage"), ("stat_melee_damage", "Melee Damage"),
    ("stat_ranged_damage", "Ranged Damage"), ("stat_elemental_damage", "Elemental Damage"),
    ("stat_attack_speed", "Attack Speed"), ("stat_crit_chance", "Crit Chance"), ("stat_engineering", "Engineering"),
    ("stat_range", "Range"), ("stat_armor", "Armor"), ("stat_dodge", "Dodge"), ("stat_speed", "Speed"),
    ("stat_luck", "Luck"), ("stat_harvesting", "Harvesting"),
]
SECONDARY_STATS = [
    ("xp_gain", "XP Gain", False), ("pickup_range", "Pickup Range", False), ("items_price", "Items Price", True),
    ("enemy_health", "Enemy Health", True), ("enemy_damage", "Enemy Damage", True),
    ("number_of_enemies", "Number of Enemies", True),
]


def make_stats():
    order = 0
    for key, english in PRIMARY_STATS:
        text(key.upper(), english)
        icon = "art/icons/stats/%s.svg" % key
        svg(icon, None, shape(number_of(key, 7), STAT_COLORS[key]))
        write("stats/%02d_%s.json" % (order, key), {
            "type": "StatData", "stat_name": key, "icon": icon, "small_icon": icon, "is_primary_stat": True})
        order += 1
    for key, english, reverse in SECONDARY_STATS:
        text(key.upper(), english)
        icon = "art/icons/stats/%s.svg" % key
        svg(icon, None, shape(number_of(key, 7), "#c8c8c8"))
        write("stats/%02d_%s.json" % (order, key), {
            "type": "StatData", "stat_name": key, "icon": icon, "small_icon": icon, "reverse": reverse})
        order += 1


# ---------------------------------------------------------------- sets

SETS = [
    ("set_blade", "Blade", "stat_melee_damage"), ("set_blunt", "Blunt", "stat_armor"),
    ("set_tool", "Tool", "stat_engineering"), ("set_gun", "Gun", "stat_range"),
    ("set_elemental", "Elemental", "stat_elemental_damage"), ("set_precise", "Precise", "stat_crit_chance"),
]


def make_sets():
    for my_id, english, stat in SETS:
        name = text(my_id.upper(), english)
        bonuses = [{"effects": [effect(stat, level)]} for level in (1, 2, 3, 4, 5)]
        write("sets/%s.json" % my_id, {"type": "SetData", "my_id": my_id, "name": name, "set_bonuses": bonuses})


# ---------------------------------------------------------------- items

GROUP_STATS = {
    "harvesting": "stat_harvesting", "melee_damage": "stat_melee_damage", "ranged_damage": "stat_ranged_damage",
    "melee_and_ranged_damage": "stat_percent_damage", "lifesteal": "stat_lifesteal",
    "lifesteal_and_hp_regeneration": "stat_lifesteal", "hp_regeneration": "stat_hp_regeneration",
    "consumable_heal": "consumable_heal", "speed": "stat_speed", "engineering": "stat_engineering",
    "elemental_damage": "stat_elemental_damage", "armor": "stat_armor", "dodge": "stat_dodge",
}
ITEM_GROUPS = {
    "harvesting": ["item_blood_donation", "item_crown", "item_fertilizer", "item_tractor", "item_wheelbarrow"],
    "melee_damage": ["item_mastery", "item_goat_skull"],
    "ranged_damage": ["item_lens"],
    "melee_and_ranged_damage": ["item_big_arms", "item_hedgehog"],
    "lifesteal": ["item_butterfly", "item_bat", "item_whetstone", "item_decomposing_flesh", "item_bloody_hand"],
    "lifesteal_and_hp_regeneration": ["item_blood_leech"],
    "hp_regeneration": ["item_mushroom", "item_plant", "item_sad_tomato", "item_medikit", "item_fairy", "item_potion",
                        "item_fried_rice", "item_baby_squid", "item_coral", "item_penguin"],
    "consumable_heal": ["item_jerky", "item_weird_food", "item_lemonade"],
    "speed": ["item_terrified_onion", "item_beanie"],
    "engineering": ["item_lighthouse", "item_cog", "item_nail", "item_toolbox", "item_book", "item_pencil"],
    "elemental_damage": ["item_strange_book", "item_frozen_heart", "item_boiling_water", "item_snowball",
                         "item_toxic_sludge", "item_fuel_tank"],
    "armor": ["item_stone_skin", "item_helmet", "item_metal_plate"],
    "dodge": ["item_adrenaline", "item_chameleon", "item_gambling_token"],
}

# Items whose rules elsewhere in the game name them, with the effect that
# fits their rule (the rule's own behaviour arrives with its effect class).
SPECIAL_ITEMS = {
    "item_bag": (0, [effect("item_box_gold", 10)], "materials_gained"),
    "item_crown": (2, [effect("stat_harvesting", 8)], "materials_gained"),
    "item_metal_detector": (1, [effect("chance_double_gold", 10), effect("stat_luck", 5)], "materials_gained"),
    "item_piggy_bank": (1, [effect("gain_pct_gold_start_wave", 10)], "materials_gained"),
    "item_cute_monkey": (1, [effect("heal_when_pickup_gold", 8)], "health_healed"),
    "item_goblet": (2, [effect("heal_on_kill", 5), effect("stat_max_hp", 3)], "health_healed"),
    "item_tentacle": (1, [effect("heal_on_crit_kill", 10), effect("stat_crit_chance", 3)], "health_healed"),
    "item_recycling_machine": (1, [effect("recycling_gains", 25)], "materials_gained"),
    "item_coupon": (0, [effect("items_price", -5)], "materials_gained"),
    "item_dangerous_bunny": (2, [effect("free_rerolls", 1), effect("stat_luck", 10)], "materials_gained"),
    "item_hunting_trophy": (1, [effect("stat_crit_chance", 3)], "materials_gained"),
    "item_tree": (1, [effect("trees", 1)], "trees_felled"),
    "item_bone_dice": (1, [effect("stat_luck", 5)], "stats_gained"),
    "item_alien_eyes": (2, [effect("stat_range", -10)], "damage_dealt"),
    "item_riposte": (2, [effect("stat_dodge", 5)], "damage_dealt"),
    "item_adrenaline": (1, [effect("stat_dodge", 3), effect("stat_max_hp", 3)], "health_healed"),
    "item_extra_stomach": (2, [effect("consumable_heal", 2)], "stats_gained"),
    "item_giant_belt": (3, [effect("stat_crit_chance", 5), effect("stat_max_hp", 10)], "damage_dealt"),
    "item_scared_sausage": (1, [effect("stat_elemental_damage", 1)], "damage_dealt"),
    "item_greek_fire": (3, [effect("stat_elemental_damage", 5)], "damage_dealt"),
    "item_snowball": (1, [effect("stat_elemental_damage", 2), effect("stat_speed", -3)], "stats_gained"),
    "item_vigilante_ring": (2, [effect("stat_percent_damage", 3)], "stats_gained"),
    "item_celery_tea": (0, [effect("xp_gain", 5)], "stats_gained"),
    "item_robot_arm": (1, [effect("stat_melee_damage", 2)], "stats_gained"),
    "item_brenvos_magical_leaf": (2, [effect("stat_max_hp", 5), effect("stat_hp_regeneration", 2)], "stats_gained"),
    "item_decomposing_flesh": (0, [effect("stat_lifesteal", 2)], "stats_gained"),
    "item_anvil": (3, [effect("stat_armor", 3)], "stats_gained"),
    "item_spicy_sauce": (1, [effect("stat_elemental_damage", 2)], "damage_dealt"),
    "item_rip_and_tear": (2, [effect("stat_percent_damage", 5)], "damage_dealt"),
    "item_baby_elephant": (1, [effect("stat_armor", 2)], "damage_dealt"),
    "item_baby_with_a_beard": (2, [effect("stat_hp_regeneration", 2)], "damage_dealt"),
    "item_cyberball": (2, [effect("stat_engineering", 2)], "damage_dealt"),
    "item_landmines": (1, [effect("stat_engineering", 2)], "damage_dealt"),
    "item_turret": (0, [effect("stat_engineering", 1)], "damage_dealt"),
    "item_turret_flame": (1, [effect("stat_engineering", 2)], "damage_dealt"),
    "item_turret_laser": (2, [effect("stat_engineering", 3)], "damage_dealt"),
    "item_turret_rocket": (3, [effect("stat_engineering", 5)], "damage_dealt"),
    "item_turret_healing": (1, [effect("stat_engineering", 1)], "health_healed"),
    "item_builder_turret_0": (0, [effect("stat_engineering", 1)], "damage_dealt"),
    "item_builder_turret_1": (0, [effect("stat_engineering", 1)], "damage_dealt"),
    "item_builder_turret_2": (0, [effect("stat_engineering", 1)], "damage_dealt"),
    "item_builder_turret_3": (3, [effect("stat_engineering", 1)], "damage_dealt"),
    "item_spyglass": (1, [effect("stat_range", 20)], "[EMPTY]"),
    "item_treasure_map": (2, [effect("crate_chance", 5)], "materials_gained"),
    "item_black_flag": (2, [effect("stat_luck", 10)], "materials_gained"),
    "item_barnacle": (1, [effect("stat_armor", 2), effect("stat_speed", -2)], "stats_gained"),
    "item_krakens_eye": (3, [effect("stat_ranged_damage", 5)], "damage_dealt"),
    "item_sunken_bell": (2, [effect("stat_range", 15)], "damage_dealt"),
    "item_dorvel": (2, [effect("stat_max_hp", 8)], "stats_gained"),
    "item_axolotl": (2, [effect("stat_hp_regeneration", 3)], "[EMPTY]"),
    "item_bait": (1, [effect("number_of_enemies", 10), effect("stat_luck", 5)], "[EMPTY]"),
    "item_lemonade": (1, [effect("consumable_heal", 2)], "[EMPTY]"),
}

def special(effect_id, key, value, text_key, english, **extra):
    """An effect of a class of its own, with the text of its line."""
    record = {"effect_id": effect_id, "key": key, "value": value, "text_key": text_key}
    text(text_key.upper(), english)
    record.update(extra)
    return record


def while_listed(list_key, stat, value, text_key, english):
    """A [stat, amount] entry filed in the effects-dictionary list `list_key`."""
    return special("effect", stat, value, text_key, english, custom_key=list_key, storage_method="key_value")


# What the player's body does with items: reactions to dodges, hits,
# standing still, moving, consumables and time. Each entry is added to the
# item's (or character's) other effects.
REACTIONS = {
    "item_riposte": [special("chance_stat_damage", "stat_armor", 100, "effect_dmg_on_dodge",
                             "{0}% chance to strike back for {1} ({2}) when you dodge",
                             custom_key="dmg_on_dodge", chance=50)],
    "item_adrenaline": [special("double_value", "heal_on_dodge", 3, "effect_heal_on_dodge",
                                "{2}% chance to heal {0} HP when you dodge", custom_key="heal_on_dodge",
                                value2=40)],
    "item_chameleon": [while_listed("temp_stats_on_dodge", "stat_percent_damage", 4, "effect_temp_stats_on_dodge",
                                    "+{0} {1} until the end of the wave each time you dodge")],
    "item_stone_skin": [while_listed("temp_stats_on_hit", "stat_armor", 1, "effect_temp_stats_on_hit",
                                     "+{0} {1} until the end of the wave each time you are hit")],
    "item_helmet": [special("double_value", "stat_armor", 4, "effect_decaying_stats_on_hit",
                            "+{0} {1} for {2} seconds after you are hit", custom_key="decaying_stats_on_hit",
                            value2=3)],
    "item_hedgehog": [special("item_exploding", "explode_on_hit", 1, "effect_explode_on_hit",
                              "{0}% chance to explode for {1} ({2}) when you are hit", chance=0.25,
                              tracking_key="item_hedgehog",
                              stats={"type": "base", "damage": 10, "scaling_stats": [["stat_armor", 1.0]]})],
    "item_fuel_tank": [special("item_exploding_when_below_threshold", "explode_when_below_hp", 1,
                               "effect_explode_when_below_hp",
                               "Explode for {1} ({2}) once a wave when hit below {4}% health",
                               chance=1.0, hp_threshold=30, tracking_key="item_fuel_tank",
                               stats={"type": "base", "damage": 25,
                                      "scaling_stats": [["stat_elemental_damage", 2.0]]})],
    "item_metal_plate": [while_listed("temp_stats_while_not_moving", "stat_armor", 4,
                                      "effect_temp_stats_while_not_moving", "+{0} {1} while standing still")],
    "item_beanie": [while_listed("temp_stats_while_moving", "stat_dodge", 5, "effect_temp_stats_while_moving",
                                 "+{0} {1} while moving")],
    "item_big_arms": [special("temp_stats_per_interval", "stat_percent_damage", 2, "effect_temp_stats_per_interval",
                              "{0} {1} every {2} seconds, lost when you are hit",
                              custom_key="temp_stats_per_interval", interval=5, reset_on_hit=True)],
    "item_extra_stomach": [special("double_value", "stat_max_hp", 1, "effect_consumable_stats_while_max",
                                   "+{0} {1} for each consumable picked up at full health (at most {2} a wave)",
                                   custom_key="consumable_stats_while_max", value2=5)],
    "item_jerky": [while_listed("temp_consumable_stats_while_max", "stat_armor", 1,
                                "effect_temp_consumable_stats_while_max",
                                "+{0} {1} until the end of the wave for each consumable picked up at full health")],
    "item_weird_food": [special("double_value", "stat_speed", 10, "effect_decaying_stats_on_consumable",
                                "+{0} {1} for {2} seconds after picking up a consumable",
                                custom_key="decaying_stats_on_consumable", value2=5)],
    "item_alien_eyes": [special("projectile", "alien_eyes", 3, "effect_alien_eyes",
                                "Every {4} seconds, {0} projectiles fly out of you for {1} ({3})", cooldown=4,
                                weapon_stats={"type": "ranged", "damage": 5, "projectile_speed": 1500,
                                              "max_range": 400, "scaling_stats": [["stat_range", 0.1]]})],
    "item_cocoon": [effect("hit_protection", 1)],
    "item_sad_tomato": [effect("torture", 1)],
    "item_thunder_drum": [effect("no_heal", 1)],
    "item_crystal_skull": [effect("lose_hp_per_second", 1)],
    "item_plant": [special("double_value", "hp_regen_bonus", 1, "effect_hp_regen_bonus",
                           "Regeneration heals {0} more HP a tick below {2}% health", value2=50)],
    "character_druid": [special("double_value", "stat_max_hp", 1, "effect_stats_on_fruit",
                                "{2}% chance to gain {0} {1} when you eat a fruit", custom_key="stats_on_fruit",
                                value2=25)],
}


# Ordinary items that no rule names, so that every tier has enough choice.
ORDINARY_ITEMS = [
    ("item_pebble", 0, [("stat_armor", 1)]), ("item_rubber_band", 0, [("stat_attack_speed", 3)]),
    ("item_old_boot", 0, [("stat_speed", 3), ("stat_armor", -1)]), ("item_lucky_coin", 0, [("stat_luck", 5)]),
    ("item_bandage", 0, [("stat_hp_regeneration", 1)]), ("item_compass", 1, [("stat_range", 15)]),
    ("item_cocoon", 0, [("stat_max_hp", 2)]), ("item_glass_eye", 1, [("stat_crit_chance", 4)]),
    ("item_iron_pot", 1, [("stat_armor", 2), ("stat_speed", -2)]),
    ("item_hourglass", 2, [("stat_attack_speed", 10), ("stat_percent_damage", -3)]),
    ("item_star_chart", 2, [("xp_gain", 15)]), ("item_crystal_skull", 3, [("stat_percent_damage", 15)]),
    ("item_phoenix_feather", 3, [("stat_max_hp", 15), ("stat_hp_regeneration", 4)]),
    ("item_thunder_drum", 3, [("stat_elemental_damage", 6), ("stat_attack_speed", 5)]),
]


def item_numbers(my_id):
    """Tier and effects of a grouped item from its group's stat."""
    for group, ids in ITEM_GROUPS.items():
        if my_id in ids:
            stat = GROUP_STATS[group]
            tier = number_of(my_id, 4)
            effects = [effect(stat, [2, 3, 5, 8][tier])]
            if tier >= 2:
                downside = "stat_speed" if stat != "stat_speed" else "stat_armor"
                effects.append(effect(downside, -2))
            return tier, effects, group
    return None


def ranged_stats(damage, cooldown, max_range, scaling, **extra):
    """A structure's ranged stats record."""
    record = {"type": "ranged", "damage": damage, "cooldown": cooldown, "accuracy": 0.9, "crit_chance": 0.0,
              "crit_damage": 1.5, "min_range": 0, "max_range": max_range, "knockback": 0,
              "scaling_stats": scaling, "nb_projectiles": 1, "projectile_spread": 0.0, "projectile_speed": 2000,
              "shooting_sounds": ["sounds/shoot.wav"], "sound_db_mod": -10}
    record.update(extra)
    return record


def turret(effect_id, text_key, english, scene, tracking_key, stats, effects=(), **extra):
    """A structure the arena's spawner places at every wave, from its scene."""
    return special(effect_id, "stat_engineering", 1, text_key, english, scene="scenes/structures/%s.json" % scene,
                   stats=stats, effects=list(effects), tracking_key=tracking_key, **extra)


PLAYER_EXPLOSION = "scenes/projectiles/player_explosion.json"


def builder_turret(level):
    return turret("builder_turret", "effect_builder_turret_alt",
                  "Spawns {2} builder turret(s) that copy your best ranged weapon ({5}) dealing {0} ({1}) damage",
                  "builder_turret", "item_builder_turret_%d" % level,
                  ranged_stats(10, 60, 400, [["stat_engineering", 1.0]]))


# The structures an item puts on the map; put before the item's other effects.
STRUCTURES = {
    "item_turret": [turret("turret", "effect_turret",
                           "Spawns a turret that fires {2} bullet(s) of {0} ({1}) damage at the nearest enemy",
                           "turret", "item_turret", ranged_stats(5, 50, 400, [["stat_engineering", 1.0]]))],
    "item_turret_laser": [turret("turret", "effect_turret_laser",
                                 "Spawns a laser turret that fires {2} piercing beam(s) of {0} ({1}) damage",
                                 "turret_laser", "item_turret_laser",
                                 ranged_stats(12, 80, 500, [["stat_engineering", 1.5]], accuracy=1.0, piercing=2,
                                              piercing_dmg_reduction=0.25, projectile_speed=4000))],
    "item_turret_rocket": [turret("turret", "effect_turret_rocket",
                                  "Spawns a rocket turret that fires {2} exploding rocket(s) of {0} ({1}) damage",
                                  "turret_rocket", "item_turret_rocket",
                                  ranged_stats(15, 110, 450, [["stat_engineering", 1.25]], projectile_speed=1200),
                                  effects=[{"effect_id": "weapon_exploding", "key": "effect_explode", "value": 0,
                                            "chance": 1.0, "explosion_scene": PLAYER_EXPLOSION, "scale": 1.0}])],
    "item_turret_healing": [turret("turret", "effect_turret_healing",
                                   "Spawns a healing turret that sends {2} healing bolt(s) of {0} ({1}) to a nearby player",
                                   "turret_healing", "item_turret_healing",
                                   ranged_stats(1, 300, 300, [["stat_engineering", 0.1]], is_healing=True,
                                                accuracy=1.0, projectile_speed=800))],
    "item_turret_flame": [turret("turret", "effect_turret_flame",
                                 "Spawns a flame turret whose fire burns enemies for {1} ({2}) damage over {0} second(s)",
                                 "turret_flame", "item_turret_flame",
                                 ranged_stats(1, 40, 200, [["stat_engineering", 0.5]], projectile_spread=0.2,
                                              projectile_speed=900),
                                 effects=[{"effect_id": "weapon_burning", "key": "effect_burning", "value": 0,
                                           "burning_data": {"chance": 1.0, "damage": 3, "duration": 3, "spread": 0,
                                                            "type": "engineering"}}],
                                 is_burning=True)],
    "item_landmines": [special("structure", "stat_engineering", 1, "effect_landmine",
                               "Spawns {0} landmine(s) every {1} seconds dealing {2} ({3}) damage when an enemy steps off them",
                               spawn_cooldown=12, scene="scenes/structures/landmine.json",
                               stats=ranged_stats(10, 0, 0, [["stat_engineering", 1.0]]),
                               effects=[{"effect_id": "item_exploding", "key": "effect_explode", "value": 0,
                                         "chance": 1.0, "explosion_scene": PLAYER_EXPLOSION, "scale": 1.25,
                                         "tracking_key": "item_landmines"}])],
    "item_builder_turret_0": [builder_turret(0)],
    "item_builder_turret_1": [builder_turret(1)],
    "item_builder_turret_2": [builder_turret(2)],
    "item_builder_turret_3": [builder_turret(3)],
}

# Effects an item adds after its others: enemies hit by a ranged attack take
# more damage for a while, outlined in blue.
MARKS = {
    "item_krakens_eye": [special("percent_damage", "stat_ranged_damage", 10, "effect_enemy_percent_damage_taken",
                                 "Enemies hit with {1} take {0}% more damage for {2} seconds (up to {3}%)",
                                 custom_key="enemy_percent_damage_taken", source_id="item_krakens_eye",
                                 duration_secs=3, max_stacks=3, max_procs=-1, outline_color="#3fa7d6")],
}


# ---------------------------------------------------------------- in-wave stat effects

def stat_link(stat, value, source, step, text_key, english):
    """A stat that follows a count of the wave (living enemies, trees, materials, burning enemies)."""
    return special("gain_stat_for_every_stat", stat, value, text_key, english, stat_scaled=source,
                   nb_stat_scaled=step, perm_stats_only=False)


# Items whose effects act during a wave: damage dealt from a stat when healing,
# stats held below half health, a conversion at half wave, and stats that
# follow what is alive on the map or the materials held.
IN_WAVE_ITEMS = {
    "item_thorn_bandage": (1, [effect("stat_hp_regeneration", 2),
                               special("chance_stat_damage", "stat_hp_regeneration", 200, "effect_dmg_when_heal",
                                       "{0}% chance to deal {1} ({2}) to a random enemy when you heal",
                                       custom_key="dmg_when_heal", chance=50)], ""),
    "item_last_stand": (2, [effect("stat_max_hp", 3),
                            while_listed("stats_below_half_health", "stat_percent_damage", 20,
                                         "effect_stats_below_half_health", "+{0} {1} while below half health")],
                        ""),
    "item_half_moon": (1, [effect("stat_armor", 2),
                           special("convert_stat", "stat_armor", 1, "effect_convert_stats_half_wave",
                                   "At half wave, {0}% of your {1} turns into {2}: {4} for every {3}",
                                   custom_key="convert_stats_half_wave", pct_converted=100.0,
                                   to_stat="stat_percent_damage", to_value=3)], ""),
    "item_war_drum": (2, [stat_link("stat_armor", 1, "living_enemy", 10, "effect_stat_per_living_enemy",
                                    "+{0} {1} for every {2} living enemies (now {4})")], ""),
    "item_bird_nest": (1, [stat_link("stat_hp_regeneration", 1, "living_tree", 1, "effect_stat_per_living_tree",
                                     "+{0} {1} for every {2} tree(s) standing (now {4})")], ""),
    "item_fat_wallet": (2, [stat_link("stat_percent_damage", 1, "materials", 30, "effect_stat_per_materials",
                                      "+{0} {1} for every {2} materials you hold (now {4})")], ""),
    "item_campfire": (1, [stat_link("stat_armor", 1, "burning_enemy", 3, "effect_stat_per_burning_enemy",
                                    "+{0} {1} for every {2} burning enemies (now {4})")], ""),
}
SPECIAL_ITEMS.update(IN_WAVE_ITEMS)


# ---------------------------------------------------------------- loot effects

# What deaths and pick-ups set off: damage to a random enemy when an enemy
# dies or a material is picked up, projectiles and explosions out of dead
# enemies, explosions when a consumable is eaten, materials flying straight
# to the player, weapons reloaded by materials and turrets growing from
# felled trees. Items of their own, plus the bearded baby's projectiles.
EFFECT_TEXTS.update({
    "instant_gold_attracting": ("effect_instant_gold_attracting",
                                "{0}% chance for a dropped material to fly straight to you"),
    "reload_when_pickup_gold": ("effect_reload_when_pickup_gold", "Picking up a material reloads all your weapons ({0})"),
    "tree_turrets": ("effect_tree_turrets", "Each felled tree leaves {0} turret(s)"),
})


def stat_damage(event, stat, percent, chance, text_key, english, tracking_key):
    """[stat, percent, chance, tracking key] filed under the event's list."""
    return special("chance_stat_damage", stat, percent, text_key, english, custom_key=event, chance=chance,
                   tracking_text=tracking_key)


def item_explosion(event, chance, damage, scaling, text_key, english, tracking_key):
    return special("item_exploding", event, 1, text_key, english, chance=chance, tracking_key=tracking_key,
                   stats={"type": "base", "damage": damage, "scaling_stats": scaling})


LOOT_ITEMS = {
    "item_mourning_bell": (1, [effect("stat_armor", 1)], "[EMPTY]"),
    "item_static_coin": (1, [effect("stat_elemental_damage", 1)], "[EMPTY]"),
    "item_ember_heart": (2, [effect("stat_elemental_damage", 2)], "[EMPTY]"),
    "item_sour_candy": (1, [effect("consumable_heal", 1)], "[EMPTY]"),
    "item_lodestone": (1, [effect("instant_gold_attracting", 20), effect("pickup_range", 15)], "[EMPTY]"),
    "item_quick_hands": (3, [effect("reload_when_pickup_gold", 1), effect("stat_attack_speed", -5)], "[EMPTY]"),
    "item_tree_house": (2, [effect("tree_turrets", 1), effect("trees", 1)], "[EMPTY]"),
}
SPECIAL_ITEMS.update(LOOT_ITEMS)

LOOT_REACTIONS = {
    "item_mourning_bell": [stat_damage("dmg_when_death", "stat_armor", 100, 10, "effect_dmg_when_death",
                                       "{0}% chance to deal {1} ({2}) to a random enemy when an enemy dies", "")],
    "item_static_coin": [stat_damage("dmg_when_pickup_gold", "stat_elemental_damage", 200, 25,
                                     "effect_dmg_when_pickup_gold",
                                     "{0}% chance to deal {1} ({2}) to a random enemy when you pick up a material", "")],
    "item_baby_with_a_beard": [special("projectile", "projectiles_on_death", 1, "effect_projectiles_on_death",
                                       "Enemies shoot {0} projectile(s) dealing {1} ({3}) when they die",
                                       weapon_stats={"type": "ranged", "damage": 3, "projectile_speed": 1200,
                                                     "max_range": 400, "scaling_stats": [["stat_ranged_damage", 0.5]]},
                                       auto_target_enemy=False)],
    "item_ember_heart": [item_explosion("explode_on_death", 0.2, 8, [["stat_elemental_damage", 1.0]],
                                        "effect_explode_on_death", "{0}% chance for enemies to explode for {1} ({2}) when they die", "")],
    "item_sour_candy": [item_explosion("explode_on_consumable", 1.0, 15, [["stat_max_hp", 0.5]],
                                       "effect_explode_on_consumable",
                                       "Eating a consumable sets off an explosion of {1} ({2})", "")],
}
for loot_item, loot_effects in LOOT_REACTIONS.items():
    REACTIONS[loot_item] = REACTIONS.get(loot_item, []) + loot_effects


# ---------------------------------------------------------------- wave end

# What the end of a wave reads: stats gained at the end of every wave, and
# harvesting bonuses for the enemies still alive (pacifist, in percent of
# them) and the trees still standing (cryptid, materials per tree).
EFFECT_TEXTS.update({
    "pacifist": ("effect_pacifist", "At the end of a wave, gain {0}% of the enemies still alive as materials"),
    "cryptid": ("effect_cryptid", "At the end of a wave, gain {0} materials for each tree still standing"),
})
ORDINARY_ITEMS += [
    ("item_peace_sign", 2, [("pacifist", 20), ("stat_percent_damage", -5)]),
    ("item_bigfoot_print", 1, [("cryptid", 2), ("trees", 1)]),
]
# Effects added after an item's others.
WAVE_END_EFFECTS = {
    "item_vigilante_ring": [while_listed("stats_end_of_wave", "stat_percent_damage", 1, "effect_stats_end_of_wave",
                                         "+{0} {1} at the end of each wave")],
}


# Challenges the end of a wave completes: (id, name, description, threshold, icon).
WAVE_END_CHALLENGES = [
    ("chal_rookie", "Rookie", "Lose a run", 1, "art/icons/stats/stat_max_hp.svg"),
    ("chal_reckless", "Reckless", "End a wave with exactly 1 HP left", 1, "art/icons/stats/stat_max_hp.svg"),
    ("chal_forest", "Forest", "End a wave with 10 trees or more standing", 10, "art/icons/stats/stat_harvesting.svg"),
] + [("chal_difficulty_%d" % d, "Danger %d" % d, "Win a run in danger %d" % d, 1,
      "art/icons/difficulties/difficulty_%d.svg" % d) for d in range(6)]


def make_wave_end_content():
    """The challenges of a wave's end and the texts of the screens between waves and at the run's end."""
    for my_id, english, description, threshold, icon in WAVE_END_CHALLENGES:
        write("challenges/%s.json" % my_id, {
            "type": "ChallengeData", "my_id": my_id, "name": text(my_id.upper(), english),
            "description": text(my_id.upper() + "_DESC", description), "icon": icon, "value": threshold,
        })
    text("SHOP_NEXT_WAVE", "Next: wave {0}")
    text("END_RUN_TITLE", "{0} - wave {1}")
    text("RUN_WON", "Run won")
    text("RUN_LOST", "Run lost")
    text("RETRY_WAVE_QUESTION", "Retry the wave?")


def make_items():
    ids = []
    for group_ids in ITEM_GROUPS.values():
        ids.extend(group_ids)
    ids.extend(i for i in SPECIAL_ITEMS if i not in ids)
    ids.extend(i for i, _, _ in ORDINARY_ITEMS)
    items = {}
    for my_id in ids:
        tags = []
        tracking_text = ""
        if my_id in SPECIAL_ITEMS:
            tier, effects, tracking_text = SPECIAL_ITEMS[my_id]
        elif item_numbers(my_id):
            tier, effects, group = item_numbers(my_id)
        else:
            tier, pairs = next((t, p) for i, t, p in ORDINARY_ITEMS if i == my_id)
            effects = [effect(k, v) for k, v in pairs]
        effects = STRUCTURES.get(my_id, []) + effects + REACTIONS.get(my_id, []) + MARKS.get(my_id, [])
        effects += WAVE_END_EFFECTS.get(my_id, [])
        numbers = item_numbers(my_id)
        if numbers:
            tags.append(GROUP_STATS[numbers[2]])
        else:
            tags.append(effects[0]["key"])
        price = [20, 40, 70, 100][tier] + number_of(my_id, 12)
        entry = {
            "type": "ItemData", "my_id": my_id, "name": text(my_id.upper(), title(my_id, "item_")),
            "icon": "art/icons/items/%s.svg" % my_id, "tier": tier, "value": price,
            "unlocked_by_default": True, "effects": effects, "tags": tags,
        }
        if tracking_text:
            entry["tracking_text"] = tracking_text
        items[my_id] = entry
    # A few special rules of ownership.
    items["item_builder_turret_0"]["max_nb"] = 0
    items["item_builder_turret_3"]["max_nb"] = 0
    for level in (1, 2):  # only ever given by the builder turret's growth
        items["item_builder_turret_%d" % level]["max_nb"] = 0
        items["item_builder_turret_%d" % level]["unlocked_by_default"] = False
    for unique in ("item_crown", "item_fairy", "item_giant_belt", "item_anvil", "item_axolotl"):
        items[unique]["max_nb"] = 1
    items["item_cocoon"]["replaced_by"] = "item_butterfly"
    items["item_beanie"]["item_appearances"] = [
        {"sprite": "art/entities/players/appearances/beanie.svg", "position": "hat", "display_priority": "medium", "depth": 2.0}]
    items["item_helmet"]["item_appearances"] = [
        {"sprite": "art/entities/players/appearances/helmet.svg", "position": "hat", "display_priority": "high", "depth": 2.0}]
    items["item_butterfly"]["item_appearances"] = [
        {"sprite": "art/entities/players/appearances/butterfly_wings.svg", "position": "back", "depth": -2.0}]
    # Rewards of challenges start locked.
    for locked in ("item_giant_belt", "item_crystal_skull", "item_axolotl", "item_anvil"):
        items[locked]["unlocked_by_default"] = False
    for my_id, entry in items.items():
        color = STAT_COLORS.get(entry["effects"][0]["key"], "#c8c8c8")
        svg(entry["icon"], TIER_COLORS[entry["tier"]], shape(number_of(my_id, 7), color))
        write("items/%s.json" % my_id, entry)
    return items


# ---------------------------------------------------------------- weapons

WEAPONS = [
    # weapon_id, english, type, sets, glyph, damage by tier, cooldown, range, scaling stat, effect stat
    ("weapon_knife", "Knife", "melee", ["set_blade", "set_precise"], "blade", [6, 10, 16, 25], 28, 150,
     "stat_melee_damage"),
    ("weapon_mace", "Mace", "melee", ["set_blunt"], "blunt", [14, 24, 38, 60], 60, 140, "stat_melee_damage"),
    ("weapon_wrench", "Wrench", "melee", ["set_tool"], "tool", [10, 16, 25, 40], 50, 150, "stat_engineering"),
    ("weapon_pistol", "Pistol", "ranged", ["set_gun"], "gun", [12, 20, 30, 50], 45, 400, "stat_ranged_damage"),
    ("weapon_wand", "Wand", "ranged", ["set_elemental"], "staff", [8, 14, 22, 36], 50, 350,
     "stat_elemental_damage"),
    ("weapon_crossbow", "Crossbow", "ranged", ["set_precise"], "bow", [15, 25, 40, 65], 70, 450,
     "stat_ranged_damage"),
]


# Each weapon's sound, its projectile scene (ranged weapons without one fire the
# plain projectile) and, by tier, its effects and extra stats.
WEAPON_SOUNDS = {weapon[0]: "sounds/%s_shoot.wav" % weapon[0][len("weapon_"):] for weapon in WEAPONS}

WEAPON_PROJECTILE_SCENES = {
    "weapon_wand": "scenes/projectiles/wand_projectile.json",
    "weapon_crossbow": "scenes/projectiles/bolt_projectile.json",
}

# The lines weapon effects show, by the effect's key.
WEAPON_EFFECT_TEXTS = {
    "additional_cooldown_every_x_shots": "Reloads for {0} every {1} shots",
    "bounce_on_crit": "Critical hits bounce {0} more time",
    "break_on_hit": "{0}% chance to break on hit, dropping {2} materials",
    "burn_chance": "Burns for {1} ({2}) damage over {0} seconds",
    "effect_explode": "{0}% chance for hits to explode",
    "every_x_projectiles": "Every {0} shots fire extra projectiles",
    "pierce_on_crit": "Critical hits pierce {0} more enemy",
    "projectiles_on_hit": "Hits launch {0} projectiles dealing {1} damage",
    "slow_on_hit": "Hits slow enemies by {0}% for each point of {2}",
}


def weapon_effect(effect_id, key, **fields):
    record = {"effect_id": effect_id, "key": key}
    record.update(fields)
    return record


def knife_shards(count):
    return weapon_effect("weapon_projectiles_on_hit", "projectiles_on_hit", value=count, auto_target_enemy=True,
                         weapon_stats={"damage": 3, "cooldown": 1, "max_range": 300, "projectile_speed": 2000,
                                       "scaling_stats": [["stat_melee_damage", 0.3]]})


def weapon_effects(weapon_id, tier):
    if weapon_id == "weapon_knife":
        effects = [knife_shards(tier - 1)] if tier >= 2 else []
        if tier == 3:
            effects.append(weapon_effect("null_double_value", "break_on_hit", value=1, value2=20))
        return effects
    if weapon_id == "weapon_mace":
        if tier == 0:
            return []
        return [weapon_effect("weapon_exploding", "effect_explode", value=25, chance=0.25,
                              explosion_scene=PLAYER_EXPLOSION, scale=1.0)]
    if weapon_id == "weapon_wrench":
        return [weapon_effect("weapon_slow_on_hit", "slow_on_hit", value=2, scaling_stat="stat_engineering")]
    if weapon_id == "weapon_pistol":
        if tier < 2:
            return []
        return [weapon_effect("weapon_effect_with_sub_effects", "every_x_projectiles", value=4,
                              sub_effects=[{"key": "projectiles", "value": 2}])]
    if weapon_id == "weapon_wand":
        return [weapon_effect("weapon_burning", "burn_chance", burning_data={
            "chance": 0.5, "damage": 3 + tier, "duration": 3, "spread": 0, "type": "elemental"})]
    if weapon_id == "weapon_crossbow":
        effects = [weapon_effect("weapon_null", "pierce_on_crit", value=1)]
        if tier >= 2:
            effects.append(weapon_effect("weapon_null", "bounce_on_crit", value=1))
        return effects
    return []


def make_weapons():
    for key, english in WEAPON_EFFECT_TEXTS.items():
        text(key.upper(), english)
    for weapon_id, english, kind, sets, glyph, damages, cooldown, reach, scaling in WEAPONS:
        name = text(weapon_id.upper(), english)
        for tier in range(4):
            my_id = "%s_%d" % (weapon_id, tier + 1)
            icon = "art/icons/weapons/%s.svg" % my_id
            svg(icon, TIER_COLORS[tier], WEAPON_GLYPHS[glyph])
            stats = {
                "damage": damages[tier], "cooldown": max(10, cooldown - 4 * tier), "accuracy": 1.0,
                "crit_chance": 0.03 + 0.02 * tier, "crit_damage": 2.0, "min_range": 0, "max_range": reach,
                "knockback": 0 if kind == "ranged" else 10 + 5 * tier, "lifesteal": 0.0,
                "scaling_stats": [[scaling, 0.5 + 0.25 * tier]],
            }
            if kind == "ranged":
                stats.update({"nb_projectiles": 1, "projectile_spread": 0.0, "piercing": tier // 2,
                              "piercing_dmg_reduction": 0.5, "bounce": 0, "bounce_dmg_reduction": 0.5,
                              "projectile_speed": 3000, "increase_projectile_speed_with_range": False})
            if weapon_id in WEAPON_PROJECTILE_SCENES:
                stats["projectile_scene"] = WEAPON_PROJECTILE_SCENES[weapon_id]
            stats["shooting_sounds"] = [WEAPON_SOUNDS[weapon_id]]
            if weapon_id == "weapon_crossbow" and tier == 3:
                # The last crossbow reloads longer after every third bolt.
                stats.update({"additional_cooldown_every_x_shots": 3, "additional_cooldown_multiplier": 2.0})
            entry = {
                "type": "WeaponData", "my_id": my_id, "weapon_id": weapon_id, "weapon_type": kind, "name": name,
                "icon": icon, "tier": tier, "value": [15, 35, 70, 120][tier], "unlocked_by_default": True,
                "sets": sets, "scene": "weapons/%s/%s.json" % (kind, weapon_id), "stats": stats,
            }
            if tier < 3:
                entry["upgrades_into"] = "%s_%d" % (weapon_id, tier + 2)
            effects = weapon_effects(weapon_id, tier)
            if effects:
                entry["effects"] = effects
            write("weapons/%s.json" % my_id, entry)


# ---------------------------------------------------------------- characters

CHARACTERS = [
    # id, english, starting weapons, effects, wanted tags, banned groups, tracking text
    ("character_builder", "Builder", ["weapon_wrench_1"], [("stat_engineering", 5), ("stat_percent_damage", -10)],
     ["stat_engineering"], [], "stats_gained"),
    ("character_bull", "Bull", ["weapon_mace_1"], [("stat_max_hp", 20), ("stat_armor", 5), ("stat_speed", -5)],
     ["stat_armor"], ["dodge"], "damage_dealt"),
    ("character_chef", "Chef", ["weapon_wand_1"], [("stat_elemental_damage", 3), ("consumable_heal", 2)],
     ["stat_elemental_damage"], [], "damage_dealt"),
    ("character_creature", "Creature", ["weapon_knife_1", "weapon_mace_1"], [("stat_max_hp", 5), ("stat_luck", -10)],
     [], [], ""),
    ("character_curious", "Curious", ["weapon_pistol_1", "weapon_knife_1"], [("xp_gain", 10)], [], [], ""),
    ("character_druid", "Druid", ["weapon_wand_1"], [("stat_hp_regeneration", 3), ("stat_harvesting", 10)],
     ["stat_hp_regeneration"], [], "stats_gained"),
    ("character_gangster", "Gangster", ["weapon_pistol_1"], [("items_price", -10), ("stat_ranged_damage", 2)],
     ["stat_ranged_damage"], [], ""),
    ("character_glutton", "Glutton", ["weapon_mace_1"], [("consumable_heal", 3), ("stat_max_hp", 10)],
     ["consumable_heal"], [], "health_healed"),
    ("character_hiker", "Hiker", ["weapon_knife_1", "weapon_crossbow_1"], [("stat_speed", 10), ("pickup_range", 20)],
     ["stat_speed"], [], "stats_gained"),
    ("character_jack", "Jack", ["weapon_mace_1", "weapon_crossbow_1"], [("stat_percent_damage", 10),
     ("number_of_enemies", -20)], [], [], ""),
    ("character_king", "King", ["weapon_knife_1", "weapon_pistol_1"], [("stat_max_hp", 10),
     ("stat_percent_damage", 5)], [], [], ""),
    ("character_lich", "Lich", ["weapon_wand_1"], [("stat_lifesteal", 5), ("stat_hp_regeneration", -3)],
     ["stat_lifesteal"], ["hp_regeneration"], "health_healed"),
    ("character_lucky", "Lucky", ["weapon_pistol_1"], [("stat_luck", 50), ("stat_percent_damage", -5)],
     ["stat_luck"], [], "damage_dealt"),
    ("character_ogre", "Ogre", ["weapon_mace_1"], [("stat_melee_damage", 5), ("stat_ranged_damage", -5)],
     ["stat_melee_damage"], ["ranged_damage"], "damage_dealt"),
    ("character_renegade", "Renegade", ["weapon_crossbow_1", "weapon_knife_1"], [("stat_crit_chance", 10),
     ("stat_max_hp", -5)], ["stat_crit_chance"], [], ""),
]


def make_characters():
    for index, (my_id, english, weapons, effects, wanted, banned, tracking) in enumerate(CHARACTERS):
        icon = "art/icons/characters/%s.svg" % my_id
        color = ["#f4a261", "#e76f51", "#2a9d8f", "#8ab17d", "#e9c46a"][index % 5]
        mouth = ('<path d="M22 42q10 8 20 0" fill="none" stroke="#202020" stroke-width="3"/>' if index % 2 else
                 '<rect x="22" y="42" width="20" height="4" rx="2" fill="#202020"/>')
        svg(icon, None, '<circle cx="32" cy="34" r="24" fill="%s" stroke="#202020" stroke-width="3"/>'
                        '<circle cx="24" cy="30" r="4" fill="#202020"/><circle cx="40" cy="30" r="4" fill="#202020"/>'
                        '%s' % (color, mouth))
        entry = {
            "type": "CharacterData", "my_id": my_id, "name": text(my_id.upper(), english), "icon": icon,
            "unlocked_by_default": index < 8,
            "effects": [effect(k, v) for k, v in effects] + REACTIONS.get(my_id, []),
            "starting_weapons": weapons, "wanted_tags": wanted, "banned_item_groups": banned,
        }
        if tracking:
            entry["tracking_text"] = tracking
        write("characters/%s.json" % my_id, entry)


# ---------------------------------------------------------------- upgrades

UPGRADE_VALUES = {
    "stat_max_hp": [3, 6, 9, 12], "stat_hp_regeneration": [2, 3, 4, 5], "stat_lifesteal": [1, 2, 3, 4],
    "stat_percent_damage": [5, 8, 12, 16], "stat_melee_damage": [2, 4, 6, 8], "stat_ranged_damage": [1, 2, 3, 4],
    "stat_elemental_damage": [1, 2, 3, 4], "stat_attack_speed": [5, 10, 15, 20], "stat_crit_chance": [3, 5, 7, 9],
    "stat_engineering": [2, 3, 4, 5], "stat_range": [15, 30, 45, 60], "stat_armor": [1, 2, 3, 4],
    "stat_dodge": [3, 6, 9, 12], "stat_speed": [3, 6, 9, 12], "stat_luck": [5, 10, 15, 20],
    "stat_harvesting": [5, 8, 10, 12],
}


def make_upgrades():
    for key, english in PRIMARY_STATS:
        short = key[len("stat_"):]
        upgrade_id = "upgrade_" + short
        name = text(upgrade_id.upper(), english)
        for tier in range(4):
            my_id = "%s_%d" % (upgrade_id, tier + 1)
            write("upgrades/%s.json" % my_id, {
                "type": "UpgradeData", "my_id": my_id, "upgrade_id": upgrade_id, "name": name,
                "icon": "art/icons/stats/%s.svg" % key, "tier": tier, "unlocked_by_default": True,
                "effects": [effect(key, UPGRADE_VALUES[key][tier])],
            })
    write("upgrades/upgrade_weapon_slot.json", {
        "type": "WeaponSlotUpgradeData", "my_id": "upgrade_weapon_slot", "upgrade_id": "upgrade_weapon_slot",
        "name": text("UPGRADE_WEAPON_SLOT", "Extra Hand"), "icon": "art/icons/ui/icon_weapon_slot.svg",
        "tier": 1, "effects": [effect("weapon_slot", 1)],
    })
    svg("art/icons/ui/icon_weapon_slot.svg", TIER_COLORS[1], shape(5, "#ffffff"))


# ---------------------------------------------------------------- consumables

def make_consumables():
    consumables = [
        ("consumable_fruit", "Fruit", 0, [{"effect_id": "consumable_healing", "key": "consumable_heal_effect",
                                            "text_key": "effect_heal", "value": 3}], False, shape(0, "#7bd389")),
        ("consumable_poisoned_fruit", "Poisoned Fruit", 0,
         [{"effect_id": "consumable_damage", "key": "consumable_damage_effect", "text_key": "effect_poison",
           "value": 3}], False, shape(0, "#8e44ad")),
        ("consumable_big_fruit", "Big Fruit", 2, [{"effect_id": "consumable_healing", "key": "consumable_heal_effect",
                                                   "text_key": "effect_heal", "value": 10}], False,
         shape(0, "#43aa8b")),
        ("consumable_item_box", "Crate", 1, [], True, shape(4, "#c96f2d")),
        ("consumable_legendary_item_box", "Legendary Crate", 3, [], True, shape(4, "#ff5050")),
    ]
    for my_id, english, tier, effects, crate, glyph in consumables:
        icon = "art/icons/consumables/%s.svg" % my_id
        svg(icon, None, glyph)
        write("consumables/%s.json" % my_id, {
            "type": "ConsumableData", "my_id": my_id, "name": text(my_id.upper(), english), "icon": icon,
            "tier": tier, "unlocked_by_default": True, "effects": effects,
            "to_be_processed_at_end_of_wave": crate, "tracking_text": "[EMPTY]",
            "pickup_sounds": ["sounds/pickup_consumable.wav"],
        })
    text("EFFECT_HEAL", "Heals {0} HP")
    text("EFFECT_POISON", "Deals {0} damage")


# ---------------------------------------------------------------- difficulties

def make_difficulties():
    name = text("DIFFICULTY_NAME", "Danger {0}")
    effects_by_level = [
        [],
        [("enemy_damage", 12)],
        [("enemy_damage", 12), ("enemy_health", 12)],
        [("enemy_damage", 26), ("enemy_health", 26)],
        [("enemy_damage", 26), ("enemy_health", 26), ("number_of_enemies", 10)],
        [("enemy_damage", 40), ("enemy_health", 40), ("number_of_enemies", 20)],
    ]
    for level, effects in enumerate(effects_by_level):
        icon = "art/icons/difficulties/difficulty_%d.svg" % level
        svg(icon, TIER_COLORS[level] if level else "#ffffff", shape(1, "#ff5050" if level else "#7bd389"))
        write("difficulties/difficulty_%d.json" % level, {
            "type": "DifficultyData", "my_id": "difficulty_%d" % level, "name": name, "icon": icon,
            "tier": level, "value": level, "unlocked_by_default": level == 0,
            "effects": [effect(k, v) for k, v in effects],
        })


# ---------------------------------------------------------------- challenges

def make_challenges():
    text("CHAL_WIN_DESC", "Win a run with {0}")
    text("CHAL_STAT_DESC", "Reach {0} {1} in a run")
    rewards = {"character_bull": "item_giant_belt", "character_king": "item_crystal_skull",
               "character_druid": "item_axolotl", "character_builder": "item_anvil"}
    for my_id, english, *_ in CHARACTERS:
        short = my_id[len("character_"):]
        entry = {"type": "ChallengeData", "my_id": "chal_" + short, "name": my_id.upper(),
                 "description": "CHAL_WIN_DESC", "icon": "art/icons/characters/%s.svg" % my_id, "value": 1}
        if my_id in rewards:
            entry.update({"reward_type": "item", "reward": rewards[my_id]})
        write("challenges/chal_%s.json" % short, entry)
    name = text("CHAL_STAT_NAME", "Mighty {0}")
    for key, threshold, reward in (("stat_max_hp", 100, "character_lich"), ("stat_luck", 100, "character_lucky")):
        write("challenges/chal_%s.json" % key, {
            "type": "ChallengeData", "my_id": "chal_" + key, "name": name, "description": "CHAL_STAT_DESC",
            "icon": "art/icons/stats/%s.svg" % key, "value": threshold, "number": threshold, "stat": key,
            "reward_type": "character", "reward": reward,
        })


# ---------------------------------------------------------------- enemy scenes
#
# One scene per kind under scenes/entities/: the unit's children, the contact
# hitbox, the behaviours and the kind's own children. Numbers are per kind in
# the tables below (health and damage at wave 1 and their growth per wave,
# speed in pixels per second, cooldowns in ticks of 1/60 s).

SCENES = "scenes/entities"
PROJECTILE = "scenes/projectiles/enemy_projectile.json"
ORB = "scenes/projectiles/enemy_projectile_rotating.json"


def scene_path(folder, kind):
    return "%s/%s/%s.json" % (SCENES, folder, kind)


def node(cls, name, properties=None, children=None):
    record = {"class": cls, "name": name}
    if properties:
        record["properties"] = properties
    if children:
        record["children"] = children
    return record


def circle_shape(name, radius):
    # The engine's default shape is a circle of radius 10; a scale sizes it.
    scale = radius / 10.0
    return node("CollisionShape2D", name, {"scale": [scale, scale]} if scale != 1.0 else None)


def animations(boss):
    """idle, shoot (with its two firing keys), shoot_charmed and death."""
    bob = 0.04 if boss else 0.06

    def shoot(length):
        return {"length": length, "tracks": [
            {"path": "Animation", "property": "scale",
             "keys": [[0, [1, 1]], [length * 0.4, [1 + bob * 2, 1 - bob * 2]], [length, [1, 1]]]},
            {"path": ".", "method": True, "keys": [[length * 0.2, "start_shoot"], [length * 0.5, "shoot"]]}]}
    return {
        "idle": {"length": 1.0, "loop": True, "tracks": [
            {"path": "Animation", "property": "scale",
             "keys": [[0, [1, 1]], [0.5, [1 + bob, 1 - bob]], [1.0, [1, 1]]]}]},
        "shoot": shoot(0.5),
        "shoot_charmed": shoot(0.5),
        "death": {"length": 0.4, "tracks": [
            {"path": "Animation", "property": "scale", "keys": [[0, [1, 1]], [0.4, [0.15, 0.15]]]},
            {"path": "Animation", "property": "modulate", "keys": [[0, "#ffffffff"], [0.4, "#ffffff00"]]},
            {"path": ".", "method": True, "keys": [[0.4, "death_animation_finished"]]}]},
    }


def stats_record(s):
    """Every field of a Stats record, from the kind's table row."""
    return {
        "health": s["hp"], "health_increase_each_wave": s["hp_wave"],
        "speed": s["speed"], "speed_randomization": s.get("speed_rand", s["speed"] // 10),
        "damage": s["dmg"], "damage_increase_each_wave": s["dmg_wave"],
        "attack_cd": s.get("attack_cd", 30.0), "value": s.get("value", 1),
        "knockback_resistance": s.get("kb", 0.0), "gold_spread": s.get("gold_spread", 0),
        "can_drop_consumables": s.get("drops", True), "always_drop_consumables": s.get("always_drops", False),
        "base_drop_chance": s.get("drop_chance", 0.01), "item_drop_chance": s.get("item_chance", 0.01),
        "min_consumable_tier": s.get("min_tier", 0), "max_consumable_tier": s.get("max_tier", 0),
        "armor": s.get("armor", 0), "armor_increase_each_wave": s.get("armor_wave", 0.0),
    }


def unit_children(art, radius, movement, attack, animated=True, boss=False, harmless=False):
    children = [
        node("Node2D", "Animation", None, [node("Sprite2D", "Sprite", {"texture": art})]),
        node("AnimationPlayer", "AnimationPlayer",
             {"autoplay": "idle", "animations": animations(boss)} if animated else None),
        circle_shape("Collision", radius * 0.8),
        node("Node", "EffectBehaviors"),
        node("Timer", "FlashTimer", {"wait_time": 0.1, "one_shot": True}),
        node("Hurtbox", "Hurtbox", {"collision_layers": ["enemies"], "collision_masks": ["player_projectiles"],
                                    "radius": radius}, [node("CollisionShape2D", "Collision")]),
        movement,
        node("Timer", "BurningTimer", {"wait_time": 1.0}),
        node("BurningParticles", "BurningParticles", None, [
            node("Area2D", "SpreadArea", {"collision_layer": 0, "collision_mask": 4},
                 [circle_shape("Collision", 100)])]),
    ]
    if attack is not None:
        hitbox = {"collision_layers": ["enemy_projectiles"], "collision_masks": [], "monitoring": False}
        if harmless:
            hitbox["deals_damage"] = False  # a touch hurts nobody
        children.append(node("Hitbox", "Hitbox", hitbox, [circle_shape("Collision", radius * 0.9)]))
        children.append(attack)
    return children


# Movement behaviours by strategy.
def follow():
    return node("FollowPlayerMovementBehavior", "MovementBehavior")


def stand():
    return node("MovementBehavior", "MovementBehavior")


def keep_range(distance, spread=50):
    return node("StayInRangeFromPlayerMovementBehavior", "MovementBehavior",
                {"target_range": distance, "target_range_randomization": spread})


def around_player(distance, name="MovementBehavior"):
    return node("FollowRandPosAroundPlayerMovementBehavior", name,
                {"range_around_player": distance, "range_randomization": 100})


def points_around_player(distance):
    return node("TargetRandPosAroundPlayerMovementBehavior", "MovementBehavior",
                {"range_around_player": distance, "range_randomization": 80, "update_every_x_frames": 90})


def movement(cls, children=None, **properties):
    return node(cls, "MovementBehavior", properties or None, children)


def pack():
    # Wanders, and heads where a neighbour of its detection area heads.
    return movement("CopyNearbyEntitiesMovementBehavior", [
        node("Area2D", "DetectionArea", {"collision_layer": 0, "collision_mask": 4}, [circle_shape("Collision", 140)])])


def detect(distance, bonus):
    # Wanders until a player comes within `distance`, then follows it.
    return movement("DetectTargetMovementBehavior", [
        node("WanderingMovementBehavior", "MovementBehaviorBeforeTargetDetection"),
        node("FollowPlayerMovementBehavior", "MovementBehaviorAfterTargetDetection")],
        detection_range=distance, speed_bonus_on_target_detection=bonus)


# Attack behaviours by form.
def contact():
    return node("AttackBehavior", "AttackBehavior")


def charge(cooldown, max_range, duration, speed, target=0, name="AttackBehavior"):
    # target: 0 the player, 1 a random point around the player, 2 a random point
    return node("ChargingAttackBehavior", name, {
        "cooldown": cooldown, "max_cd_randomization": cooldown // 6, "max_range": max_range,
        "charge_duration": duration, "charge_speed": speed, "target": target})


def shoot(cooldown, dmg, dmg_wave, speed, max_range=600, name="AttackBehavior", **form):
    properties = {"projectile_scene": PROJECTILE, "cooldown": cooldown, "max_cd_randomization": cooldown // 6,
                  "damage": dmg, "damage_increase_each_wave": dmg_wave, "projectile_speed": speed,
                  "max_range": max_range}
    properties.update(form)
    return node("ShootingAttackBehavior", name, properties)


def aimed(cooldown, dmg, dmg_wave, speed, max_range=600, name="AttackBehavior"):
    return shoot(cooldown, dmg, dmg_wave, speed, max_range, name)


def fan(cooldown, dmg, dmg_wave, speed, count, spread, max_range=600, name="AttackBehavior"):
    return shoot(cooldown, dmg, dmg_wave, speed, max_range, name, number_projectiles=count,
                 projectile_spread=spread, constant_spread=True)


def ring(cooldown, dmg, dmg_wave, speed, count, max_range=700, name="AttackBehavior"):
    # Spawned evenly on a circle around the shooter, each flying outward.
    return shoot(cooldown, dmg, dmg_wave, speed, max_range, name, number_projectiles=count,
                 projectile_spawn_only_on_borders=True, constant_spread=True, projectile_spawn_spread=80,
                 shoot_away_from_unit=True, rotate_projectile=True)


def on_target(cooldown, dmg, dmg_wave, speed, count, max_range=700, name="AttackBehavior"):
    # A ring closing on the player's position.
    return shoot(cooldown, dmg, dmg_wave, speed, max_range, name, number_projectiles=count,
                 spawn_projectiles_on_target=True, projectile_spawn_only_on_borders=True, constant_spread=True,
                 projectile_spawn_spread=400, shoot_towards_unit=False, shoot_from_proj_pos_towards_player=True)


def summon(scene, cooldown, count, limit, name="AttackBehavior"):
    return node("SpawningAttackBehavior", name, {
        "enemy_to_spawn": scene, "cooldown": cooldown, "max_cd_randomization": cooldown // 6,
        "nb_to_spawn": count, "max_nb_of_spawns": limit, "spawn_in_radius_around_unit": 80})


def zone(radius):
    # Overlaps players (2), enemies (4) and structures (2048).
    return node("Area2D", "BoostZone", {"collision_layer": 0, "collision_mask": 2054},
                [circle_shape("Collision", radius)])


def timer(name, wait, one_shot=False):
    return node("Timer", name, {"wait_time": wait, "one_shot": one_shot, "autostart": True})


# kind: (class, art, hurtbox radius, stats, movement, attack, own children, own settings, purpose)
def regular_kinds():
    e = lambda kind: scene_path("enemies", kind)  # noqa: E731
    return {
        "slime": ("Enemy", "slime", 20, dict(hp=3, hp_wave=2.0, speed=220, dmg=1, dmg_wave=0.6),
                  follow(), contact(), [], {}, "follows the nearest player"),
        "charger": ("Enemy", "charger", 22, dict(hp=8, hp_wave=3.0, speed=180, dmg=2, dmg_wave=0.8, kb=0.2),
                    follow(), charge(150, 320, 0.5, 620), [], {}, "charges at the player"),
        "spitter": ("Enemy", "spitter", 22, dict(hp=7, hp_wave=2.5, speed=170, dmg=1, dmg_wave=0.6, value=2),
                    keep_range(420), aimed(100, 1, 0.6, 380), [], {}, "keeps its range and shoots aimed"),
        "loot_alien": ("Enemy", "loot_alien", 24, dict(hp=20, hp_wave=8.0, speed=260, dmg=0, dmg_wave=0.0,
                                                          value=10, gold_spread=40, always_drops=True,
                                                          drop_chance=1.0, item_chance=1.0, min_tier=1, max_tier=2),
                       movement("TargetRandPosMovementBehavior"), contact(), [],
                       {"is_loot": True, "to_be_removed_in_priority": False, "can_be_charmed": False},
                       "runs to random points and drops a crate"),
        "buffer": ("Buffer", "buffer", 22, dict(hp=14, hp_wave=4.0, speed=190, dmg=1, dmg_wave=0.6, value=2),
                   around_player(380), contact(), [zone(220), timer("BoostTimer", 3.0)],
                   {"boost_sound": "sounds/level_up.wav", "boost_cooldown": 4.0, "nb_entities_boosted_at_once": 1},
                   "boosts one unit near it every few seconds"),
        "corrupted_tree": ("CorruptedTree", "corrupted_tree", 28,
                           dict(hp=30, hp_wave=6.0, speed=0, speed_rand=0, dmg=1, dmg_wave=0.7, kb=1.0, value=3),
                           stand(), ring(140, 1, 0.6, 260, 8), [timer("DeathTimer", 14.0, True)], {},
                           "stands still, shoots rings and withers after 14 s"),
        "fly": ("Fly", "fly", 16, dict(hp=4, hp_wave=1.5, speed=300, dmg=1, dmg_wave=0.5),
                movement("WanderingMovementBehavior"), fan(240, 1, 0.5, 340, 3, 0.35), [], {"proj_chance": 0.25},
                "wanders fast and may fire back at ranged hits"),
        "healer": ("Healer", "healer", 22, dict(hp=12, hp_wave=3.5, speed=200, dmg=1, dmg_wave=0.6, value=2),
                   points_around_player(450), contact(), [zone(160)], {"heal_sound": "sounds/heal.wav"},
                   "heals the units that come near it"),
        "lamprey": ("Lamprey", "lamprey", 20, dict(hp=10, hp_wave=3.0, speed=200, dmg=2, dmg_wave=0.8),
                    follow(), charge(170, 380, 0.7, 560, target=1),
                    [shoot(10, 1, 0.4, 220, 2000, "ChargingShootProjectilesBehavior", random_direction=True)], {},
                    "charges beside the player spraying shots"),
        "patrolling_enemy": ("PatrollingEnemy", "patrolling_enemy", 22,
                             dict(hp=16, hp_wave=4.0, speed=120, dmg=2, dmg_wave=0.8, armor=1, armor_wave=0.1),
                             detect(320, 60),
                             contact(), [], {"speed_modification_on_player_detection": 300},
                             "wanders until it sees a player, then rushes"),
        "pursuer": ("Pursuer", "pursuer", 20, dict(hp=10, hp_wave=3.0, speed=160, dmg=1, dmg_wave=0.7),
                    follow(), contact(), [node("Timer", "BoostTimer", {"wait_time": 1.0, "autostart": True})],
                    {"boost_sound": "sounds/level_up.wav", "boost_cooldown": 1.0, "max_boosts": 10,
                     "speed_on_boost": 14, "damage_on_boost": 5, "size_on_boost": 0.04},
                    "grows faster and stronger until it touches a player"),
        "slasher_egg": ("SlasherEgg", "slasher_egg", 20,
                        dict(hp=18, hp_wave=4.0, speed=0, speed_rand=0, dmg=0, dmg_wave=0.0, kb=1.0, value=2),
                        stand(), summon(e("hatchling"), 300, 1, 1), [], {},
                        "hatches a hatchling unless broken in 5 s"),
        "hatchling": ("Enemy", "hatchling", 16, dict(hp=6, hp_wave=2.0, speed=330, dmg=2, dmg_wave=0.8),
                      follow(), contact(), [], {}, "fast summon of the slasher egg"),
        "spawner": ("Spawner", "spawner", 26, dict(hp=24, hp_wave=5.0, speed=60, dmg=1, dmg_wave=0.6, kb=0.6,
                                                   value=3),
                    around_player(500), summon(e("spawner_offspring"), 200, 2, 6), [],
                    {"enemy_to_spawn": e("spawner_offspring")}, "releases offspring, and three more when killed"),
        "spawner_offspring": ("Enemy", "spawner_offspring", 14, dict(hp=3, hp_wave=1.0, speed=260, dmg=1,
                                                                     dmg_wave=0.4, value=0, drops=False),
                              follow(), contact(), [], {}, "small summon of the spawner"),
        "tentacle": ("Tentacle", "tentacle", 24, dict(hp=14, hp_wave=4.0, speed=140, dmg=1, dmg_wave=0.7, kb=0.8),
                     movement("PatrolEdgesOfMapMovementBehavior", edge_distance=160, edge_randomization=60),
                     on_target(160, 1, 0.6, 240, 6), [], {}, "patrols the edges, shoots rings at the player"),
        "bruiser": ("Enemy", "bruiser", 28, dict(hp=30, hp_wave=8.0, speed=120, dmg=3, dmg_wave=1.0, kb=0.7,
                                                 armor=2, armor_wave=0.2, value=3),
                    follow(), charge(200, 400, 0.8, 480, target=2), [], {}, "slow brute that charges at random"),
        "sniper": ("Enemy", "sniper", 24, dict(hp=9, hp_wave=2.5, speed=150, dmg=2, dmg_wave=0.8, value=2),
                   keep_range(650), aimed(150, 2, 0.8, 700, 1000), [], {}, "shoots fast shots from afar"),
        "swarmer": ("Enemy", "swarmer", 12, dict(hp=2, hp_wave=1.0, speed=300, dmg=1, dmg_wave=0.4, value=0,
                                                 drop_chance=0.005),
                    pack(), contact(), [], {}, "moves as its pack moves"),
        "drifter": ("Enemy", "drifter", 22, dict(hp=11, hp_wave=3.0, speed=110, dmg=1, dmg_wave=0.6, value=2),
                    movement("GoTowardsMapCenterMovementBehavior"), fan(130, 1, 0.6, 300, 5, 0.6, 700), [], {},
                    "drifts to the middle and shoots fans"),
    }


def orb(name, angle):
    import math
    return {"scene": ORB, "name": name, "properties": {
        "position": [round(110 * math.cos(angle), 1), round(110 * math.sin(angle), 1)],
        "min_target_distance": 110, "max_target_distance": 150}}


def phase(hp_start, timer_start, movement_node, attack_node, name):
    return node("BossState", name, {"hp_start": hp_start, "timer_start": timer_start},
                [dict(movement_node, name="MovementBehavior"), dict(attack_node, name="AttackBehavior")])


def boss_kinds():
    """kind: (class, elite, radius, stats, movement, attack, phases, own children, purpose)."""
    e = lambda kind: scene_path("enemies", kind)  # noqa: E731
    elite = dict(hp=900, hp_wave=60.0, speed=150, dmg=3, dmg_wave=1.0, kb=0.9, value=30, gold_spread=80,
                 always_drops=True, drop_chance=1.0, item_chance=1.0, min_tier=2, max_tier=3, armor=2,
                 armor_wave=0.2)
    boss = dict(elite, hp=2400, hp_wave=120.0, dmg=4, dmg_wave=1.2, value=60, armor=3, armor_wave=0.3)
    fast = dict(elite, speed=200)
    return {
        "colossus": ("Colossus", True, 64, dict(elite, hp=1200, speed=110), follow(),
                     aimed(90, 3, 1.0, 420),
                     [phase(0.6, 40, follow(), ring(100, 3, 1.0, 300, 12), "Phase1"),
                      phase(0.3, 80, follow(), charge(120, 500, 0.9, 560), "Phase2")], [],
                     "stone giant: aimed shots, then rings, then charges"),
        "croc": ("Croc", False, 60, dict(boss, speed=140), follow(), charge(140, 450, 0.8, 650),
                 [phase(0.5, 45, follow(), charge(100, 500, 0.9, 720), "Phase1"),
                  phase(0.2, 90, follow(), charge(70, 550, 1.0, 780, target=1), "Phase2")],
                 [fan(45, 3, 1.0, 300, 3, 0.4, 2000, "ChargingShootProjectilesBehavior"),
                  fan(45, 3, 1.0, 340, 5, 0.7, 2000, "ChargingShootProjectilesBehavior2")],
                 "bites forward in charges, spitting fans as it runs"),
        "gargoyle": ("Gargoyle", True, 60, fast, keep_range(350), fan(80, 3, 1.0, 360, 3, 0.3),
                     [phase(0.6, 40, keep_range(300), fan(70, 3, 1.0, 380, 5, 0.5), "Phase1"),
                      phase(0.3, 80, follow(), ring(80, 3, 1.0, 320, 10), "Phase2")], [],
                     "winged demon: fans, slower with each phase"),
        "invoker": ("Invoker", False, 56, dict(boss, speed=120), keep_range(450), on_target(120, 3, 1.0, 260, 6),
                    [phase(0.6, 40, keep_range(450), summon(e("slime"), 150, 3, 24), "Phase1"),
                     phase(0.3, 80, around_player(300), on_target(80, 3, 1.0, 300, 8), "Phase2")], [],
                    "summoner: rings on the player, slimes, then a fast chase"),
        "mantis": ("Mantis", True, 60, fast, follow(), charge(130, 420, 0.7, 640),
                   [phase(0.5, 45, follow(), charge(100, 460, 0.8, 700, target=1), "Phase1"),
                    phase(0.2, 90, follow(), charge(80, 500, 0.9, 760), "Phase2")],
                   [aimed(15, 2, 0.8, 360, 2000, "ChargingShootProjectilesBehavior")],
                   "scythe insect: charges shooting every quarter second"),
        "mom": ("Mom", False, 64, dict(boss, speed=100), around_player(350), aimed(100, 3, 1.0, 360),
                [phase(0.6, 40, around_player(350), fan(90, 3, 1.0, 340, 5, 0.5), "Phase1"),
                 phase(0.3, 80, follow(), ring(90, 3, 1.0, 300, 12), "Phase2")],
                [summon(e("slime"), 60, 2, 30, "SpawningShootingBehavior")],
                "slime mother: shoots, and in its first phase births slimes with each volley"),
        "monk": ("Monk", True, 52, dict(elite, speed=180), keep_range(300), aimed(70, 3, 1.0, 420),
                 [phase(0.75, 30, keep_range(300), fan(70, 3, 1.0, 400, 5, 0.5), "Phase1"),
                  phase(0.5, 60, follow(), charge(110, 450, 0.7, 640), "Phase2"),
                  phase(0.25, 90, keep_range(250), ring(60, 3, 1.0, 340, 12), "Phase3")], [],
                 "calm figure of three moods: slow, swift, slow"),
        "predator": ("Predator", False, 60, dict(boss, speed=170), follow(), aimed(90, 3, 1.0, 400),
                     [phase(0.5, 45, follow(), charge(120, 450, 0.7, 650), "Phase1"),
                      phase(0.2, 90, follow(), fan(60, 3, 1.0, 420, 5, 0.6), "Phase2")],
                     [node("Pivot", "Pivot", {"rotation_speed": 2.4},
                           [orb("Orb%d" % i, i * 1.5708) for i in range(4)])],
                     "night hunter circled by four orbs that spin faster in its second phase"),
        "rhino": ("Rhino", True, 64, dict(elite, hp=1100, speed=130), follow(), charge(150, 500, 1.0, 700),
                  [phase(0.5, 45, follow(), charge(110, 550, 1.1, 760), "Phase1"),
                   phase(0.2, 90, follow(), charge(80, 600, 1.2, 820, target=2), "Phase2")],
                  [ring(40, 2, 0.8, 260, 6, 2000, "ChargingShootProjectilesBehavior"),
                   ring(30, 2, 0.8, 300, 8, 2000, "ChargingShootProjectilesBehavior2")],
                  "armoured charger leaving rings along its runs"),
    }


def enemy_root(cls, kind, enemy_id, stats, settings):
    properties = {"collision_layers": ["enemies"], "collision_masks": ["obstacles"], "mass": 1,
                  "stats": stats_record(stats), "enemy_id": enemy_id, "can_be_boosted": True}
    properties.update(settings)
    return properties


def make_enemy_scenes():
    write("scenes/projectiles/enemy_projectile_rotating.json", {"type": "PackedScene", "root": node(
        "EnemyProjectileRotating", "EnemyProjectileRotating",
        {"destroy_on_leaving_screen": False, "delay_to_queue_free": 0, "speed": 120, "damage": 2,
         "damage_increase_each_wave": 0.8},
        [node("Sprite2D", "Sprite", {"texture": "art/entities/projectiles/rotating_orb.svg"}),
         node("Hitbox", "Hitbox", {"collision_layers": ["enemy_projectiles"], "collision_masks": [],
                                   "monitoring": False}, [node("CollisionShape2D", "Collision")]),
         node("Timer", "DestroyTimer", {"wait_time": 1.0, "one_shot": True}),
         node("VisibleOnScreenNotifier2D", "VisibleOnScreenNotifier2D")])})
    roster = []
    for kind, (cls, art, radius, stats, move, attack, own, settings, purpose) in regular_kinds().items():
        root = node(cls, "".join(w.capitalize() for w in kind.split("_")),
                    enemy_root(cls, kind, kind, stats, settings),
                    unit_children("art/entities/enemies/%s.svg" % art, radius, move, attack,
                                  harmless=stats["dmg"] == 0) + own)
        write(scene_path("enemies", kind), {"type": "PackedScene", "root": root})
        roster.append((kind, cls, stats, purpose))
    for kind, (cls, is_elite, radius, stats, move, attack, phases, own, purpose) in boss_kinds().items():
        children = unit_children("art/entities/bosses/%s.svg" % kind, radius, move, attack, boss=True) + own
        if is_elite:
            # The red ring under an elite, drawn before (under) its sprite.
            children[0]["children"].insert(0, node("Sprite2D", "EliteRing", {
                "texture": "art/entities/enemies/elite_ring.svg", "scale": [1.15, 1.15], "position": [0, 10]}))
        children += [node("Node2D", "States", None, phases),
                     node("UIProgressBar", "LifeBar", {"position": [-70, -radius * 1.4 - 24], "size": [140, 12]}),
                     node("Timer", "CheckStateTimer", {"wait_time": 1.0, "autostart": True})]
        settings = {"is_elite": is_elite, "state_change_sound": "sounds/wave_start.wav"}
        root = node(cls, kind.capitalize(), enemy_root(cls, kind, kind, stats, settings), children)
        write(scene_path("enemies/bosses", kind), {"type": "PackedScene", "root": root})
        write("zones/crater/enemies/%s.json" % kind, {
            "type": "EnemyData", "kind": "elite" if is_elite else "boss", "my_id": kind, "zone_id": 0,
            "scene": scene_path("enemies/bosses", kind)})
        roster.append((kind, cls, stats, purpose))
    tree_stats = dict(hp=10, hp_wave=5.0, speed=0, speed_rand=0, dmg=0, dmg_wave=0.0, kb=1.0, value=1,
                      drop_chance=0.0)
    tree_root = node("Neutral", "Tree", {
        "collision_layers": ["enemies"], "collision_masks": [], "mass": 100, "stats": stats_record(tree_stats),
        "number_of_hits_before_dying": 8, "can_burn": True},
        unit_children("art/entities/enemies/tree.svg", 26, stand(), None))
    write(scene_path("neutral", "tree"), {"type": "PackedScene", "root": tree_root})
    roster.append(("tree", "Neutral", tree_stats, "falls after eight hits and drops fruit"))
    return roster


# ---------------------------------------------------------------- zone

def unit(scene, low=1, high=None, **extra):
    record = {"unit_scene": scene, "min_number": low, "max_number": high if high is not None else low}
    record.update(extra)
    return record


# When each kind first comes and its share of the wave: (kind, first wave,
# first spawn second, weight, extra group fields). The slime is the filler of
# every wave; each later kind enters in its wave and stays. A wave spawns
# about SPAWN_RATE(wave) enemies a second in all (before the enemy cap), split
# by weight; a kind's first wave gives it half as much again, to show it off.
WAVE_KINDS = [
    ("slime", 1, 1, 4.0, {}),
    ("charger", 1, 5, 1.5, {"spawn_edge_of_map": True}),
    ("spitter", 2, 7, 1.2, {"area": 400}),
    ("swarmer", 3, 4, 1.6, {}),
    ("fly", 3, 9, 1.0, {}),
    ("pursuer", 4, 11, 0.8, {}),
    ("buffer", 5, 13, 0.4, {}),
    ("slasher_egg", 6, 8, 0.6, {}),
    ("drifter", 6, 15, 0.7, {"spawn_edge_of_map": True}),
    ("patrolling_enemy", 7, 5, 0.8, {"spawn_dist_away_from_edges": 100}),
    ("healer", 8, 17, 0.4, {}),
    ("lamprey", 8, 10, 0.8, {}),
    ("spawner", 9, 12, 0.35, {}),
    ("sniper", 9, 6, 0.7, {"spawn_edge_of_map": True}),
    ("tentacle", 10, 14, 0.6, {"spawn_edge_of_map": True}),
    ("bruiser", 11, 9, 0.7, {}),
    ("corrupted_tree", 12, 18, 0.3, {}),
]


def spawn_rate(wave):
    return 0.8 + 0.22 * (wave - 1)


def wave_groups(wave):
    present = [k for k in WAVE_KINDS if k[1] <= wave]
    weights = [k[3] * (1.5 if k[1] == wave else 1.0) for k in present]
    total = sum(weights)
    groups = []
    for (kind, first, timing, _, extra), weight in zip(present, weights):
        rate = spawn_rate(wave) * weight / total  # this kind's enemies a second
        interval = 4.0
        per_spawn = rate * interval
        if per_spawn < 1.0:
            interval, per_spawn = 1.0 / rate, 1.0
        least = max(1, int(per_spawn * 0.7))
        most = max(least, int(round(per_spawn * 1.3)))
        group = {"spawn_timing": timing, "repeating_interval": int(round(interval)),
                 "wave_units_data": [unit(scene_path("enemies", kind), least, most)]}
        # The late, full waves shorten their intervals as they go, so the
        # enemy cap is met only in their last seconds.
        if wave >= 12 and interval >= 4:
            group["reduce_repeating_interval"] = 1
            group["min_repeating_interval"] = int(round(interval)) - 1
        group.update(extra)
        groups.append(group)
    if wave == 20:
        groups.append({"spawn_timing": 1, "repeating": 0, "is_boss": True, "wave_units_data": [
            unit(scene_path("enemies/bosses", "predator"), type="boss", additional_min_distance_from_player=300)]})
    return groups


def make_zone():
    folder = "zones/crater"
    tree, loot, swarmer = scene_path("neutral", "tree"), scene_path("enemies", "loot_alien"), \
        scene_path("enemies", "swarmer")
    waves = []
    for wave in range(1, 21):
        record = {"type": "WaveData", "wave_duration": min(60, 20 + 5 * (wave - 1)),
                  "max_enemies": 100, "groups_data": wave_groups(wave)}
        if wave >= 7:
            record["conditional_groups_data"] = [{"groups": [
                {"spawn_timing": 20, "repeating": 2, "repeating_interval": 10,
                 "wave_units_data": [unit(scene_path("enemies", "charger"), 3, 4)]},
                {"spawn_timing": 20, "repeating": 2, "repeating_interval": 10,
                 "wave_units_data": [unit(scene_path("enemies", "spitter"), 2, 3)]},
            ]}]
        path = "%s/wave_%02d.json" % (folder, wave)
        write(path, record)
        waves.append(path)
    for name, color in (("Sand", "#f2d388"), ("Moss", "#a3c585"), ("Ash", "#9a9a9a")):
        icon = "art/icons/backgrounds/%s.svg" % name.lower()
        svg(icon, None, '<rect x="4" y="4" width="56" height="56" rx="6" fill="%s" stroke="#202020" '
                        'stroke-width="3"/>' % color)
        write("zones/backgrounds/%s.json" % name.lower(), {
            "type": "BackgroundData", "name": name, "icon": icon,
            "outline_color": color, "tiles_sprite": "art/entities/floor/%s_tiles.svg" % name.lower()})
    write("zones/backgrounds/background_colors.json", {
        "type": "BackgroundColors", "colors": ["#2b2b33", "#33302b", "#2b3330"]})
    write("zones/backgrounds/title_base.json", {
        "type": "TitleScreenBackgroundData", "my_id": "base", "scenes": ["ui/title_screen/base_background.json"]})
    icon = "art/icons/zones/crater.svg"
    svg(icon, None, '<circle cx="32" cy="32" r="26" fill="#c96f2d" stroke="#202020" stroke-width="3"/>'
                    '<circle cx="32" cy="34" r="12" fill="#7a3f16"/>')
    endless = [scene_path("enemies", kind) for kind in ("slime", "charger", "spitter", "bruiser", "sniper")]
    write("%s/zone.json" % folder, {
        "type": "ZoneData", "my_id": 0, "name": text("ZONE_CRATER", "Crater"), "icon": icon,
        "unlocked_by_default": True, "width": 32, "height": 24, "waves": waves,
        "groups_data_in_all_waves": [
            {"spawn_timing": 2, "repeating": 3, "repeating_interval": 15, "is_neutral": True,
             "wave_units_data": [unit(tree, 1, 2, type="neutral")]},
            {"spawn_timing": 15, "repeating": 0, "spawn_chance": 0.2, "is_loot": True,
             "wave_units_data": [unit(loot, spawn_chance=0.0)]},
        ],
        "loot_alien_groups": [{"repeating": 0, "is_loot": True, "wave_units_data": [unit(loot)]}],
        "horde_groups": [{"spawn_timing": 5, "repeating": 10, "repeating_interval": 4, "is_horde": True,
                          "min_wave": 8, "max_wave": 19, "wave_units_data": [unit(swarmer, 8, 12)]}],
        "endless_enemy_scenes": endless,
        "default_backgrounds": ["Sand", "Ash"],
        "fruit_sprite": "art/icons/consumables/consumable_fruit.svg",
        "item_box_sprite": "art/icons/consumables/consumable_item_box.svg",
        "legendary_box_sprite": "art/icons/consumables/consumable_legendary_item_box.svg",
    })


# ---------------------------------------------------------------- named icons

def make_named_icons():
    icons = {
        "icon_elite": shape(3, "#ff5050"), "icon_horde": shape(6, "#ff9a3c"),
        "icon_upgrade_to_process": shape(1, "#ffe066"), "icon_harvesting": shape(0, "#90be6d"),
        "icon_curious_happy": shape(0, "#7bd389"), "icon_curious_sad": shape(0, "#5aa9ff"),
        "icon_king_happy": shape(3, "#ffd23c"), "icon_king_sad": shape(3, "#9aa5b1"),
        "icon_fairy_happy": shape(2, "#ff8c94"), "icon_fairy_sad": shape(2, "#6c757d"),
        "icon_gold_on_crit_kill": shape(2, "#ffd23c"), "icon_gold_on_cursed_kill": shape(2, "#ca61ff"),
    }
    for my_id, glyph in icons.items():
        path = "art/icons/ui/%s.svg" % my_id
        svg(path, None, glyph)
        write("items/icons/%s.json" % my_id, {"type": "IconData", "my_id": my_id, "icon": path})


# ---------------------------------------------------------------- translations

def make_translations():
    text("MATERIALS_GAINED", "Materials gained: {0}")
    text("STATS_GAINED", "Stats gained: {0}")
    text("STATS_LOST", "Stats lost: {0}")
    text("DAMAGE_DEALT", "Damage dealt: {0}")
    text("HEALTH_HEALED", "Health healed: {0}")
    text("TREES_FELLED", "Trees felled: {0}")
    text("WEAPON_SLOT", "Weapon Slot")
    import csv
    full = os.path.join(ROOT, "translations", "base.csv")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    # Texts written by hand (or by the game's own tools) stay; ours replace
    # only the keys this script writes.
    rows = {}
    if os.path.exists(full):
        with open(full, encoding="utf-8", newline="") as f:
            reader = csv.reader(f)
            next(reader, None)
            for row in reader:
                if len(row) >= 2:
                    rows[row[0]] = row[1]
    rows.update(TEXTS)
    with open(full, "w", encoding="utf-8", newline="") as f:
        writer = csv.writer(f, lineterminator="\n")
        writer.writerow(["keys", "en"])
        for key in sorted(rows):
            writer.writerow([key, rows[key]])


def main():
    import argparse
    global ROOT
    parser = argparse.ArgumentParser(description="Writes the base game's first content set.")
    parser.add_argument("--enemies", action="store_true",
                        help="write only the enemy scenes, the zone's enemy list and its waves")
    parser.add_argument("--out", metavar="FOLDER", default=ROOT,
                        help="the content folder to write into (default: the repository's content/)")
    args = parser.parse_args()
    ROOT = args.out
    if args.enemies:
        # Only the enemy scenes, the zone's enemy list and its waves.
        make_enemy_scenes()
        make_zone()
        print("enemy scenes and zone waves written to", os.path.normpath(ROOT))
        return
    make_enemy_scenes()
    make_stats()
    make_sets()
    make_items()
    make_weapons()
    make_characters()
    make_upgrades()
    make_consumables()
    make_difficulties()
    make_challenges()
    make_zone()
    make_named_icons()
    make_wave_end_content()
    make_translations()
    print("content written to", os.path.normpath(ROOT))


if __name__ == "__main__":
    main()
