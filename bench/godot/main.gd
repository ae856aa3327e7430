extends Node
# Builds N spinners (every tenth with a waiter), warms up, then times FRAMES frames and prints
# "godot_frame_us N <microseconds per frame>".
const Spinner = preload("res://spinner.gd")
const Waiter = preload("res://waiter.gd")
const WARMUP = 60
const FRAMES = 600

var objects = 1000
var frame = 0
var start = 0

func _ready():
	for arg in OS.get_cmdline_args():
		if arg.begins_with("--objects="):
			objects = int(arg.split("=")[1])
	for i in range(objects):
		var node = Node.new()
		node.set_script(Spinner)
		add_child(node)
		if i % 10 == 0:
			var w = Node.new()
			w.set_script(Waiter)
			node.add_child(w)

func _process(_delta):
	frame += 1
	if frame == WARMUP:
		start = OS.get_ticks_usec()
	elif frame == WARMUP + FRAMES:
		var us = float(OS.get_ticks_usec() - start) / FRAMES
		print("godot_frame_us %d %.3f" % [objects, us])
		get_tree().quit()
