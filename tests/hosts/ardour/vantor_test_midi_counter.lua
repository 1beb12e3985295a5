ardour {
	["type"]    = "dsp",
	name        = "Vantor Test MIDI Counter",
	category    = "Utility",
	license     = "MIT",
	author      = "Vantor",
	description = [[Host test helper: passes MIDI through and counts, in shared memory, the blocks it runs (0), the MIDI events it sees (1) and the sum of their bytes (2).]]
}

function dsp_ioconfig ()
	return { { midi_in = 1, midi_out = 1, audio_in = 0, audio_out = 0 } }
end

function dsp_init (rate)
	self:shmem():allocate (3)
	for i = 0, 2 do self:shmem():atomic_set_int (i, 0) end
end

function dsp_run (_, _, n_samples)
	local shm = self:shmem()
	local events = shm:atomic_get_int (1)
	local sum = shm:atomic_get_int (2)
	for i, e in ipairs (midiin) do
		midiout[i] = e
		events = events + 1
		for _, byte in ipairs (e.data) do sum = sum + byte end
	end
	shm:atomic_set_int (0, shm:atomic_get_int (0) + 1)
	shm:atomic_set_int (1, events)
	shm:atomic_set_int (2, sum)
end
