ardour {
	["type"]    = "dsp",
	name        = "Vantor Test MIDI Source",
	category    = "Utility",
	license     = "MIT",
	author      = "Vantor",
	description = [[Host test helper: passes its MIDI input through and adds a note-on or note-off every 2400 samples. Counts the events it adds and sums their bytes in shared memory (0: events, 1: byte sum).]]
}

local period = 2400
local pitches = { 64, 66, 67, 69 }
local countdown = 0
local index = 0

function dsp_ioconfig ()
	return { { midi_in = 1, midi_out = 1, audio_in = 0, audio_out = 0 } }
end

function dsp_init (rate)
	self:shmem():allocate (2)
	self:shmem():atomic_set_int (0, 0)
	self:shmem():atomic_set_int (1, 0)
end

function dsp_run (_, _, n_samples)
	local count = self:shmem():atomic_get_int (0)
	local sum = self:shmem():atomic_get_int (1)
	local out = 1
	for _, e in ipairs (midiin) do
		midiout[out] = e
		out = out + 1
	end
	local t = countdown
	while t < n_samples do
		-- four pitches in turn, each a note-on followed by its note-off; all
		-- in the key the session sets (E harmonic minor), so that the
		-- plug-in's scale lock lets them pass as they are
		local pitch = pitches[(index // 2) % 4 + 1]
		local data = (index % 2 == 0) and { 0x90, pitch, 100 } or { 0x80, pitch, 0 }
		midiout[out] = { time = t + 1, data = data }
		out = out + 1
		count = count + 1
		sum = sum + data[1] + data[2] + data[3]
		index = index + 1
		t = t + period
	end
	countdown = t - n_samples
	self:shmem():atomic_set_int (0, count)
	self:shmem():atomic_set_int (1, sum)
end
